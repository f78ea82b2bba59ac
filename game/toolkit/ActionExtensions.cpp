/*
 * Each accessor returns a reference to its own function-local static, so callers share one object,
 * its creation is thread-safe, and a stored copy is independent of it.
 */
#include "game/toolkit/ActionExtensions.h"

const std::function<void()>& ActionExtensions::EmptyAction() {
  static const std::function<void()> f = [] {};
  return f;
}

const std::function<void(int)>& ActionExtensions::EmptyActionInt() {
  static const std::function<void(int)> f = [](int) {};
  return f;
}

const std::function<void(float)>& ActionExtensions::EmptyActionFloat() {
  static const std::function<void(float)> f = [](float) {};
  return f;
}

const std::function<void(bool)>& ActionExtensions::EmptyActionBool() {
  static const std::function<void(bool)> f = [](bool) {};
  return f;
}
