#pragma once
#include <concepts>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/toolkit/ChooseData.h"
#include "game/toolkit/Random.h"

// Helpers on ordered lists (std::vector); "head" is index 0. Reading or
// removing from an empty list, or an index outside it, throws std::out_of_range.
struct ListExtensions {
  template <class T>
  static T& Head(std::vector<T>& list) { return At(list, 0); }
  template <class T>
  static const T& Head(const std::vector<T>& list) { return At(list, 0); }
  template <class T>
  static T& Front(std::vector<T>& list) { return At(list, 0); }
  template <class T>
  static const T& Front(const std::vector<T>& list) { return At(list, 0); }
  template <class T>
  static T& Back(std::vector<T>& list) { return At(list, LastIndex(list)); }
  template <class T>
  static const T& Back(const std::vector<T>& list) { return At(list, LastIndex(list)); }
  template <class T>
  static T& Last(std::vector<T>& list) { return At(list, LastIndex(list)); }
  template <class T>
  static const T& Last(const std::vector<T>& list) { return At(list, LastIndex(list)); }
  template <class T>
  static bool Empty(const std::vector<T>& list) { return list.empty(); }

  // A new list of all but the first element.
  template <class T>
  static std::vector<T> Tail(const std::vector<T>& list) {
    CheckNotEmpty(list);
    return std::vector<T>(list.begin() + 1, list.end());
  }
  template <class T, class U>
  static std::vector<T>& AddHead(std::vector<T>& list, U&& item) {
    list.insert(list.begin(), std::forward<U>(item));
    return list;
  }
  template <class T>
  static std::vector<T>& RemoveHead(std::vector<T>& list) {
    CheckNotEmpty(list);
    list.erase(list.begin());
    return list;
  }
  template <class T>
  static std::vector<T>& RemoveLast(std::vector<T>& list) {
    CheckNotEmpty(list);
    list.pop_back();
    return list;
  }
  template <class T>
  static T PopHead(std::vector<T>& list) { return PopAt(list, 0); }
  template <class T>
  static T PopLast(std::vector<T>& list) { return PopAt(list, LastIndex(list)); }
  template <class T>
  static T PopAt(std::vector<T>& list, int index) {
    T item = std::move(At(list, index));
    list.erase(list.begin() + index);
    return item;
  }

  // Fisher-Yates from the end: k = Next(n), n -= 1, swap k and n.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list, Random& random) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = random.Next(n);
      --n;
      std::swap(list[k], list[n]);
    }
    return list;
  }
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    Random random;
    return Shuffle(list, random);
  }

  // Element Next(count).
  template <class T>
  static const T& RandomChoose(const std::vector<T>& list, Random& random) {
    CheckNotEmpty(list);
    return list[random.Next(static_cast<int>(list.size()))];
  }
  template <class T>
  static const T& RandomChoose(const std::vector<T>& list) {
    Random random;
    return RandomChoose(list, random);
  }

  // count distinct picks, in the order picked; the whole list in its order
  // when count exceeds its size; empty when count <= 0.
  template <class T>
  static std::vector<T> RandomChoose(const std::vector<T>& list, int count, Random& random) {
    if (count <= 0) return {};
    if (count > static_cast<int>(list.size())) return list;
    std::vector<T> pool = list, result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
      const int k = random.Next(static_cast<int>(pool.size()));
      result.push_back(pool[k]);
      pool.erase(pool.begin() + FirstEqual(pool, k));
    }
    return result;
  }
  template <class T>
  static std::vector<T> RandomChoose(const std::vector<T>& list, int count) {
    Random random;
    return RandomChoose(list, count, random);
  }

  // One pick weighted by ratio among ChooseData records (held by value or by
  // pointer); null when every weight is 0 or the list is empty.
  template <class T>
  static const T* RandomChooseRatio(const std::vector<T>& records, Random& random) {
    const int i = RatioIndex(records, random);
    return i < 0 ? nullptr : &records[i];
  }
  template <class T>
  static const T* RandomChooseRatio(const std::vector<T>& records) {
    Random random;
    return RandomChooseRatio(records, random);
  }
  // count weighted picks without repetition, in the order picked. A list
  // shorter than count comes back whole (as a copy). Stops early when the
  // records left all weigh 0.
  template <class T>
  static std::vector<T> RandomChooseRatio(const std::vector<T>& records, int count, Random& random) {
    if (static_cast<int>(records.size()) < count) return records;
    std::vector<T> pool = records, result;
    for (int n = 0; n < count; ++n) {
      const int i = RatioIndex(pool, random);
      if (i < 0) break;
      result.push_back(pool[i]);
      pool.erase(pool.begin() + i);
    }
    return result;
  }
  template <class T>
  static std::vector<T> RandomChooseRatio(const std::vector<T>& records, int count) {
    Random random;
    return RandomChooseRatio(records, count, random);
  }

  // Summed segment lengths between consecutive points.
  template <class V>
  static float Length(const std::vector<V>& points) {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).magnitude();
    return length;
  }
  // Along the polyline's own length: a walk that rounding carries past the
  // end (t just below 1) gives the last point.
  template <class V>
  static V Lerp(const std::vector<V>& points, float t) {
    return Walk(points, Length(points), t, true);
  }
  // The point at fraction t of length along the polyline. Zero vector for no
  // points. A length beyond the polyline's own that walks past its end throws
  // std::out_of_range.
  template <class V>
  static V Lerp(const std::vector<V>& points, float length, float t) {
    return Walk(points, length, t, false);
  }

 private:
  template <class V>
  static V Walk(const std::vector<V>& points, float length, float t, bool lastPointPastTheEnd) {
    if (points.empty()) return V{};
    if (t <= 0.0f || points.size() == 1) return points.front();
    if (t >= 1.0f) return points.back();
    float d = length * t;
    for (size_t i = 1; i < points.size(); ++i) {
      const V seg = points[i] - points[i - 1];
      const float a = seg.magnitude();
      if (d <= a) return points[i - 1] + seg.normalized() * d;
      d -= a;
    }
    if (lastPointPastTheEnd) return points.back();
    throw std::out_of_range("ListExtensions::Lerp: the walk ran past the last point");
  }
  template <class T>
  static void CheckNotEmpty(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("ListExtensions: the list is empty");
  }
  template <class T>
  static int LastIndex(const std::vector<T>& list) {
    CheckNotEmpty(list);
    return static_cast<int>(list.size()) - 1;
  }
  template <class L>
  static auto& At(L& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
      throw std::out_of_range("ListExtensions: index outside the list");
    return list[index];
  }
  // The first element equal to pool[k] (k itself for types without ==).
  template <class T>
  static int FirstEqual(const std::vector<T>& pool, int k) {
    if constexpr (std::equality_comparable<T>) {
      for (int i = 0; i < k; ++i)
        if (pool[i] == pool[k]) return i;
    }
    return k;
  }

  static float RatioOf(const ChooseData& r) { return r.ratio; }
  template <class P>
    requires requires(const P& p) { p->ratio; }
  static float RatioOf(const P& p) {
    return p ? p->ratio : 0.0f;
  }
  template <class T>
  static int RatioIndex(const std::vector<T>& records, Random& random) {
    float total = 0.0f;
    for (const auto& r : records) total += RatioOf(r);
    const double r = random.NextDouble();
    float running = 0.0f;
    for (size_t i = 0; i < records.size(); ++i) {
      running += RatioOf(records[i]);
      if (total * r < running) return static_cast<int>(i);
    }
    return -1;
  }
};
