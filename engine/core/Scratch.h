#pragma once
#include <memory>
#include <vector>

// A working list borrowed for the length of a scope from a per-thread pool
// of its type and handed back cleared, capacity kept: per-frame code gets
// the heap only while the pool warms up. Nested scopes (a pass that calls
// itself) each borrow their own. T is a container with clear().
template <class T>
class Scratch {
 public:
  Scratch() {
    if (Pool* pool = GetPool(); pool && !pool->empty()) {
      item_ = std::move(pool->back());
      pool->pop_back();
    } else {
      item_ = std::make_unique<T>();
    }
  }
  ~Scratch() {
    // Once the thread's pool is gone (objects destroyed at exit may still
    // draw or lay out), the list just goes with the scope.
    if (Pool* pool = GetPool()) {
      item_->clear();
      pool->push_back(std::move(item_));
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  T& operator*() const { return *item_; }
  T* operator->() const { return item_.get(); }

 private:
  using Pool = std::vector<std::unique_ptr<T>>;
  // The pool lives in a thread_local owner; the pointer and the flag are
  // trivially destructible, so they can still be read after the owner went.
  static Pool*& PoolPointer() {
    thread_local Pool* pool = nullptr;
    return pool;
  }
  static bool& PoolGone() {
    thread_local bool gone = false;
    return gone;
  }
  struct Owner {
    Pool pool;
    Owner() { PoolPointer() = &pool; }
    ~Owner() {
      PoolPointer() = nullptr;
      PoolGone() = true;
    }
  };
  static Pool* GetPool() {
    if (!PoolPointer() && !PoolGone()) {
      thread_local Owner owner;
    }
    return PoolPointer();
  }
  std::unique_ptr<T> item_;
};
