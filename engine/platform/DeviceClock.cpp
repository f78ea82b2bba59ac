/*
 * Reads the time from the installed source if there is one, else from the system clock, rounded
 * down to a whole millisecond.
 */
#include "engine/platform/DeviceClock.h"

#include <utility>

namespace {
DeviceClock::Source& CurrentSource() {
  static DeviceClock::Source source;
  return source;
}
}  // namespace

DeviceClock::DateTime DeviceClock::UtcNow() {
  if (const auto& s = CurrentSource()) return s();
  return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void DeviceClock::SetSource(Source source) { CurrentSource() = std::move(source); }
