/*
 * Supplies a millisecond count from a replaceable source, or from the steady clock while none is
 * set.
 */
#include "engine/platform/TickCount.h"

#include <chrono>
#include <utility>

namespace {
TickCount::Source& CurrentSource() {
  static TickCount::Source source;
  return source;
}
}  // namespace

int64_t TickCount::Milliseconds() {
  if (const auto& s = CurrentSource()) return s();
  using namespace std::chrono;
  // The steady clock's epoch is arbitrary: only differences between readings mean anything.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TickCount::SetSource(Source source) { CurrentSource() = std::move(source); }
