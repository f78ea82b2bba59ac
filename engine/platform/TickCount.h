#pragma once
#include <cstdint>
#include <functional>

// The system's millisecond tick: a count that only goes forward, for
// time-outs measured on the main thread. Tests and tools put their own
// source in so that a time-out of minutes runs without waiting. Main thread
// only (worker threads never read it).
class TickCount {
 public:
  using Source = std::function<int64_t()>;
  static int64_t Milliseconds();
  // An empty source goes back to the steady clock.
  static void SetSource(Source source);
};
