#include "game/services/TimeValidateRoutine.h"

#include <utility>

void TimeValidateRoutine::Remove() {
  // Swap first: the action may be the last owner of what it captured.
  auto action = std::exchange(removeAction, [] {});
  action();
}
