#pragma once
#include <functional>

// Handle of a caller waiting for a time validation: Remove() takes its
// callback off the list; a second Remove() does nothing.
class TimeValidateRoutine {
 public:
  explicit TimeValidateRoutine(std::function<void()> removeAction) : removeAction(std::move(removeAction)) {}
  void Remove();

  std::function<void()> removeAction;
};
