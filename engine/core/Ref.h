#pragma once
#include <type_traits>

#include "engine/core/Object.h"

// Weak handle to an engine object. Reads as empty once its target is
// destroyed (from the Destroy call on), never as a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->GetInstanceID() : ObjectId{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};
