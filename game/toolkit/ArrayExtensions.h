/*
 * Linear searches and random picks written as templates over a range. Forward searches iterate,
 * while backward ones and the picks index through std::data, which is why storage must be
 * contiguous. Find, FindLast and FindAll return copies; RandomChoose returns a reference into the
 * array, so the array must outlive it.
 */
#pragma once
#include <iterator>
#include <stdexcept>
#include <vector>

#include "game/toolkit/PlatformRandom.h"
#include "game/toolkit/Random.h"

// Searches and random picks on arrays (any contiguous range: std::vector,
// std::array, C arrays, spans).
struct ArrayExtensions {
  template <class A, class P>
  static bool Exists(const A& array, P predicate) {
    for (const auto& e : array)
      if (predicate(e)) return true;
    return false;
  }
  // The first match, or a default-made value.
  template <class A, class P>
  static auto Find(const A& array, P predicate) {
    using T = std::remove_cvref_t<decltype(*std::begin(array))>;
    for (const auto& e : array)
      if (predicate(e)) return T(e);
    // The element type must be default-constructible. A miss looks like a found default: searching
    // {1, 2} for a value above 5 gives 0. Use FindIndex or Exists where that matters.
    return T{};
  }
  template <class A, class P>
  static auto FindAll(const A& array, P predicate) {
    using T = std::remove_cvref_t<decltype(*std::begin(array))>;
    std::vector<T> out;
    for (const auto& e : array)
      if (predicate(e)) out.push_back(e);
    return out;
  }
  // -1 when none matches.
  template <class A, class P>
  static int FindIndex(const A& array, P predicate) {
    int i = 0;
    for (const auto& e : array) {
      if (predicate(e)) return i;
      ++i;
    }
    return -1;
  }
  template <class A, class P>
  static auto FindLast(const A& array, P predicate) {
    using T = std::remove_cvref_t<decltype(*std::begin(array))>;
    const int i = FindLastIndex(array, predicate);
    return i < 0 ? T{} : T(std::data(array)[i]);
  }
  template <class A, class P>
  static int FindLastIndex(const A& array, P predicate) {
    // The size becomes a signed int before the subtraction, so an empty array starts at -1 and
    // skips the loop; unsigned arithmetic would wrap to a huge index.
    for (int i = static_cast<int>(std::size(array)) - 1; i >= 0; --i)
      if (predicate(std::data(array)[i])) return i;
    return -1;
  }

  // A uniform element by the shared generator. An empty array throws std::out_of_range.
  template <class A>
  static const auto& RandomChoose(const A& array) {
    CheckNotEmpty(array);
    return std::data(array)[PlatformRandom::Range(0, static_cast<int>(std::size(array)))];
  }
  // A uniform element by random.Next(length).
  template <class A>
  static const auto& RandomChoose(const A& array, Random& random) {
    CheckNotEmpty(array);
    return std::data(array)[random.Next(static_cast<int>(std::size(array)))];
  }

 private:
  template <class A>
  static void CheckNotEmpty(const A& array) {
    // Runs before an index is drawn, since an empty array has no element to refer to.
    if (std::size(array) == 0) throw std::out_of_range("RandomChoose on an empty array");
  }
};
