#pragma once
#include <memory>

#include "game/services/TimeValidateRoutine.h"

class TimeValidateRoutineExtensions {
 public:
  // Removes the waiting callback; an empty handle is fine.
  static void StopRoutine(const std::shared_ptr<TimeValidateRoutine>& handle) {
    if (handle) handle->Remove();
  }
};
