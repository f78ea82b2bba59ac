#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tuple_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// An item is absent when it is a null pointer (raw or smart) or an empty optional.
template <class T>
bool Absent(const T& v) {
  if constexpr (IsOptional<T>::value)
    return !v.has_value();
  else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
    return v == nullptr;
  else if constexpr (requires { v == nullptr; })
    return v == nullptr;
  else
    return false;
}

template <class T>
bool ItemEquals(const T& a, const T& b) {
  const bool absentA = Absent(a), absentB = Absent(b);
  if (absentA || absentB) return absentA == absentB;
  if constexpr (IsOptional<T>::value)
    return *a == *b;
  else
    return a == b;
}

template <class T>
uint32_t ItemHash(const T& v) {
  if (Absent(v)) return 0;
  if constexpr (IsOptional<T>::value)
    return ItemHash(*v);
  else
    return static_cast<uint32_t>(std::hash<T>{}(v));
}

template <class T>
void ItemText(std::ostream& out, const T& v) {
  if (Absent(v)) return;  // an absent item prints as nothing
  if constexpr (IsOptional<T>::value)
    ItemText(out, *v);
  else if constexpr (std::is_same_v<T, bool>)
    out << (v ? "True" : "False");
  else
    out << v;
}
}  // namespace tuple_detail

// Fixed groups of 2, 3 or 4 items. An absent tuple is an empty
// std::optional<Tuple::Of<...>>, which already compares as the rules want
// (two absent are equal, absent and present are not).
//   auto t = Tuple::Create(1, std::string("a"));
//   int n; std::string s; Tuple::Unpack(t, n, s);
struct Tuple {
  template <class... T>
  class Of {
    static_assert(sizeof...(T) >= 2 && sizeof...(T) <= 4, "a tuple holds 2, 3 or 4 items");

   public:
    explicit Of(T... items) : items_(std::move(items)...) {}

    const auto& Item1() const { return std::get<0>(items_); }
    const auto& Item2() const { return std::get<1>(items_); }
    const auto& Item3() const
      requires(sizeof...(T) >= 3)
    {
      return std::get<2>(items_);
    }
    const auto& Item4() const
      requires(sizeof...(T) >= 4)
    {
      return std::get<3>(items_);
    }

    // Calls f with every item, in order.
    template <class F>
    void Unpack(F&& f) const {
      std::apply(std::forward<F>(f), items_);
    }

    bool operator==(const Of& o) const {
      return [&]<size_t... I>(std::index_sequence<I...>) {
        return (tuple_detail::ItemEquals(std::get<I>(items_), std::get<I>(o.items_)) && ...);
      }(std::index_sequence_for<T...>{});
    }
    bool operator!=(const Of& o) const { return !(*this == o); }
    // False for anything that is not a tuple of this kind.
    template <class U>
    bool Equals(const U& other) const {
      if constexpr (std::is_same_v<U, Of>)
        return *this == other;
      else
        return false;
    }

    int32_t GetHashCode() const {
      uint32_t h = 17;  // unsigned: the arithmetic wraps around at 32 bits
      std::apply([&](const auto&... item) { ((h = h * 23u + tuple_detail::ItemHash(item)), ...); }, items_);
      return static_cast<int32_t>(h);
    }

    std::string ToString() const
      requires(sizeof...(T) == 2)
    {
      std::ostringstream out;
      out << "Tuple(";
      tuple_detail::ItemText(out, Item1());
      out << ", ";
      tuple_detail::ItemText(out, Item2());
      out << ")";
      return out.str();
    }

   private:
    std::tuple<T...> items_;
  };

  template <class... T>
  static Of<std::decay_t<T>...> Create(T&&... items) {
    return Of<std::decay_t<T>...>(std::forward<T>(items)...);
  }

  // Delivers every item into the caller's outputs.
  template <class... T, class... R>
    requires(sizeof...(T) == sizeof...(R))
  static void Unpack(const Of<T...>& tuple, R&... out) {
    tuple.Unpack([&](const auto&... item) { ((out = item), ...); });
  }
};

template <class... T>
struct std::hash<Tuple::Of<T...>> {
  size_t operator()(const Tuple::Of<T...>& t) const { return static_cast<size_t>(t.GetHashCode()); }
};
