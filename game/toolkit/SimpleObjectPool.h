#pragma once
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "game/toolkit/ObjectPool.h"

// A pool whose new instances are copies of a template under a parent node.
template <class T>
class SimpleObjectPool : public ObjectPool<T> {
 public:
  SimpleObjectPool(T* prefab, Transform* parentNode) : prefab_(prefab), parentNode_(parentNode) {}

  T* prefab() const { return prefab_.Get(); }
  Transform* parentNode() const { return parentNode_.Get(); }

 protected:
  T* CreateInstance() override {
    T* original = prefab_.Get();
    return original ? Instantiate(original, parentNode_.Get()) : nullptr;
  }

 private:
  Ref<T> prefab_;
  Ref<Transform> parentNode_;
};
