#pragma once
#include <cstddef>
#include <deque>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Keeps returned components for reuse. Rent hands out a kept one (skipping
// any destroyed meanwhile) or, when none is left, one from CreateInstance;
// a rented object is activated, a returned one deactivated.
template <class T>
class ObjectPool {
 public:
  virtual ~ObjectPool() = default;

  T* Rent() {
    while (!pool_.empty()) {
      T* instance = pool_.front().Get();
      pool_.pop_front();
      if (!instance || instance->IsDestroyed()) continue;
      OnBeforeRent(instance);
      return instance;
    }
    T* instance = CreateInstance();
    if (instance) OnBeforeRent(instance);
    return instance;
  }

  void Return(T* instance) {
    if (!instance) throw std::invalid_argument("ObjectPool::Return: the instance is null");
    OnBeforeReturn(instance);
    pool_.push_back(instance);
  }

  // Kept objects, destroyed ones included until a Rent passes them.
  size_t Count() const { return pool_.size(); }

  // Destroys every kept object.
  void Clear() {
    for (auto& r : pool_)
      if (T* t = r.Get()) Object::Destroy(t->gameObject());
    pool_.clear();
  }

 protected:
  virtual T* CreateInstance() = 0;
  virtual void OnBeforeRent(T* instance) { instance->gameObject()->SetActive(true); }
  virtual void OnBeforeReturn(T* instance) { instance->gameObject()->SetActive(false); }

 private:
  std::deque<Ref<T>> pool_;
};
