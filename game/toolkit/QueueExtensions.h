#pragma once
#include <cstddef>
#include <queue>
#include <utility>

struct QueueExtensions {
  // Puts item at the front; the former elements follow in their order.
  template <class T, class C, class U>
  static void EnqueueEnd(std::queue<T, C>& queue, U&& item) {
    const std::size_t former = queue.size();
    queue.push(std::forward<U>(item));
    for (std::size_t i = 0; i < former; ++i) {
      queue.push(std::move(queue.front()));
      queue.pop();
    }
  }
};
