/*
 * Builds, from one Fields function per type, a table of type-erased closures that read, copy and
 * animate members by name. Each closure casts its void pointer straight to T, so callers must pass
 * the address of a T, not of a base or derived part at another address. Struct codecs build their
 * table on first use and then run its closures for reading and cloning, which may lead into
 * further codecs for nested fields.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

// The field and method table of a component or struct, filled by its
//   template <class F> static void Fields(F& f) { Base::Fields(f); f.Add("speed", &Me::speed); }
template <class T>
class FieldList {
 public:
  // A plain data member (also one of a base class).
  template <class C, class M>
  FieldList& Add(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    // A base member pointer converts to one of T, so the closures need only T and the offset of
    // the base is handled by the compiler.
    M T::*m = member;
    FieldInfo info;
    info.name = name;
    info.read = [m](void* self, const nlohmann::json& j, ReadContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T*>(self)->*m, ctx);
    };
    info.copy = [m](const void* s, void* d, const CloneMap& map) {
      FieldCodec<M>::Copy(static_cast<const T*>(s)->*m, static_cast<T*>(d)->*m, map);
    };
    AddNumericAccess<M>(info, [m](const void* s) -> const M& { return static_cast<const T*>(s)->*m; },
                        [m](void* s, const auto& v) { static_cast<T*>(s)->*m = v; });
    fields.push_back(std::move(info));
    return *this;
  }

  // A value behind a getter and a setter (state the type must keep in step).
  template <class C, class V, class SetArg>
  FieldList& Property(const char* name, V (C::*get)() const, void (C::*set)(SetArg)) {
    using Value = std::remove_cvref_t<V>;
    FieldInfo info;
    info.name = name;
    // Reads into a local first, so a value that fails to read never reaches the setter.
    info.read = [set](void* self, const nlohmann::json& j, ReadContext& ctx) {
      Value v{};
      FieldCodec<Value>::Read(j, v, ctx);
      (static_cast<T*>(self)->*set)(v);
    };
    // The clone gets its value through its own setter, after the codec has redirected any
    // references in it.
    info.copy = [get, set](const void* s, void* d, const CloneMap& map) {
      Value v{};
      FieldCodec<Value>::Copy((static_cast<const T*>(s)->*get)(), v, map);
      (static_cast<T*>(d)->*set)(v);
    };
    AddNumericAccess<Value>(info, [get](const void* s) -> Value { return (static_cast<const T*>(s)->*get)(); },
                            [set](void* s, const auto& v) { (static_cast<T*>(s)->*set)(v); });
    fields.push_back(std::move(info));
    return *this;
  }

  // A public method that scene events may call, with no or one parameter.
  template <class C>
  FieldList& Method(const char* name, void (C::*fn)()) {
    methods[name] = MethodInfo{name, 0, [fn](void* self, const MethodArg&) { (static_cast<T*>(self)->*fn)(); }};
    return *this;
  }
  template <class C, class A>
  FieldList& Method(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    // The number serves as the position in MethodArg for std::get and is stored in the MethodInfo,
    // so it must stay in step with the order of types in MethodArg.
    constexpr size_t index = std::is_same_v<Arg, bool>          ? 1
                             : std::is_same_v<Arg, int>         ? 2
                             : std::is_same_v<Arg, float>       ? 3
                             : std::is_same_v<Arg, std::string> ? 4
                                                                : 0;
    static_assert(index != 0, "event methods take bool, int, float or text");
    methods[name] = MethodInfo{name, index, [fn](void* self, const MethodArg& a) {
                                 (static_cast<T*>(self)->*fn)(std::get<index>(a));
                               }};
    return *this;
  }

  // Repeating a name differs between the two: a field is appended beside the earlier entry, while
  // a method replaces it, so a type that calls Base::Fields first can override a base method.
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, MethodInfo> methods;

 private:
  // Fills the animation accessors for number, bool and colour fields.
  template <class V, class Get, class Set>
  static void AddNumericAccess(FieldInfo& info, Get get, Set set) {
    if constexpr (std::is_same_v<V, bool>) {
      info.getFloat = [get](const void* s) { return get(s) ? 1.0f : 0.0f; };
      // Animated values switch at the middle: 0.5 sets true, 0.49 false.
      info.setFloat = [set](void* s, float v) { set(s, V{v >= 0.5f}); };
    } else if constexpr (std::is_integral_v<V> && sizeof(V) <= sizeof(int)) {
      info.getFloat = [get](const void* s) { return static_cast<float>(get(s)); };
      info.setFloat = [set](void* s, float v) {
        // Clamped before the cast: an out-of-range float to int is undefined.
        const double r = std::nearbyint(static_cast<double>(v));
        // The bounds are kept in double because float cannot hold them all: 2147483647 would
        // become 2147483648, beyond int. For an 8-bit unsigned field 300 becomes 255 and -4
        // becomes 0; NaN, which clamp cannot order, becomes 0.
        const double lo = static_cast<double>(std::numeric_limits<V>::lowest());
        const double hi = static_cast<double>(std::numeric_limits<V>::max());
        set(s, static_cast<V>(std::isnan(r) ? 0.0 : std::clamp(r, lo, hi)));
      };
    } else if constexpr (std::is_floating_point_v<V>) {
      info.getFloat = [get](const void* s) { return static_cast<float>(get(s)); };
      // A double field also passes through float here, so animation gives it float precision only.
      info.setFloat = [set](void* s, float v) { set(s, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, Color>) {
      info.getColor = [get](const void* s) { return get(s); };
      info.setColor = [set](void* s, const Color& v) { set(s, V{v}); };
    }
  }
};

// Null means the object has no fitting component, or T is neither an object nor a component type;
// the callers turn it into a FieldError.
template <class T>
Object* FieldCodec<Ref<T>>::Pick(GameObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    return go;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return go->GetComponent<T>();
  } else {
    return nullptr;
  }
}

template <class S>
const FieldList<S>& FieldCodec<S, std::enable_if_t<ReflectedStruct<S>>>::List() {
  // Built once per struct type, on the first read or copy, and constant afterwards.
  static const FieldList<S> list = [] {
    FieldList<S> l;
    S::Fields(l);
    return l;
  }();
  return list;
}

template <class S>
void FieldCodec<S, std::enable_if_t<ReflectedStruct<S>>>::Read(const nlohmann::json& j, S& out, ReadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected an object, got " + j.dump());
  const auto& list = List();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = nullptr;
    // Runs to the end without stopping, so of two fields with the same name the one added last is
    // read.
    for (const auto& fi : list.fields)
      if (fi.name == it.key()) f = &fi;
    if (!f) throw FieldError("unknown field '" + it.key() + "'");
    try {
      // Keys come in the JSON library's sorted order, not that of Fields, so setters must not
      // depend on each other's order. Fields read before an error keep their new values.
      f->read(&out, it.value(), ctx);
    } catch (const FieldError& e) {
      throw FieldError(it.key() + ": " + e.what());
    }
  }
}

template <class S>
void FieldCodec<S, std::enable_if_t<ReflectedStruct<S>>>::Copy(const S& s, S& d, const CloneMap& m) {
  // Runs in the order of Fields. A member that is not listed there keeps the value it has in d.
  for (const auto& f : List().fields) f.copy(&s, &d, m);
}
