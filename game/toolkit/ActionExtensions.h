#pragma once
#include <functional>

// Shared do-nothing callbacks. Code stores these wherever there is nothing to
// call, so a callback is never empty. Each is made once, on first use.
class ActionExtensions {
 public:
  static const std::function<void()>& EmptyAction();
  static const std::function<void(int)>& EmptyActionInt();
  static const std::function<void(float)>& EmptyActionFloat();
  static const std::function<void(bool)>& EmptyActionBool();
};
