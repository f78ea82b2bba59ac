#pragma once
#include <chrono>
#include <functional>

// The device's clock in UTC, to the millisecond. Injectable so that checks
// against it (network time validation) can be tested at exact offsets. Main
// thread only.
class DeviceClock {
 public:
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
  using Source = std::function<DateTime()>;
  static DateTime UtcNow();
  // An empty source goes back to the system clock.
  static void SetSource(Source source);
};
