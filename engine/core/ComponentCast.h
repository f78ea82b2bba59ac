#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace component_cast {
struct Entry {
  const std::type_info* type = nullptr;    // the component's own class
  const std::type_info* target = nullptr;  // the class asked for
  bool is = false;
};
constexpr size_t kEntries = 4096;  // a power of two
constexpr size_t kProbes = 8;
// This thread's table, made on first use (threads that never ask pay nothing)
// and freed with the thread; the plain pointer is read without a TLS wrapper.
Entry* MakeTable();
inline thread_local Entry* threadTable = nullptr;
inline Entry* Table() {
  Entry* t = threadTable;
  return t ? t : MakeTable();
}

inline size_t Slot(const std::type_info* type, const std::type_info* target) {
  const uint64_t k = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) ^
                     (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target)) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<size_t>(k >> 40) & (kEntries - 1);
}
}  // namespace component_cast

// dynamic_cast<T*>(c), with the answer to "is this class a T" remembered per
// pair of classes. A cast that fails compares type names all the way up the
// class tree, and walks over the hierarchy ask the same few classes the same
// questions thousands of times a frame. A pair that finds no free place
// near its slot is simply cast every time.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const std::type_info* type = &typeid(*c);
  const std::type_info* target = &typeid(T);
  component_cast::Entry* table = component_cast::Table();
  size_t at = component_cast::Slot(type, target);
  for (size_t probe = 0; probe < component_cast::kProbes; ++probe, at = (at + 1) & (component_cast::kEntries - 1)) {
    component_cast::Entry& e = table[at];
    if (e.type == type && e.target == target) {
      if (!e.is) return nullptr;
      // A component class reaches Component once and not virtually (else
      // this would not compile), so a known T is reached by a plain downcast.
      if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
      else
        return dynamic_cast<T*>(c);
    }
    if (!e.type) {
      T* t = dynamic_cast<T*>(c);
      e = {type, target, t != nullptr};
      return t;
    }
  }
  return dynamic_cast<T*>(c);
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}
