#pragma once
#include <functional>

#include "engine/core/Component.h"

// Runs one action on the next frame, then destroys its own object.
class OneActionComponent : public Behaviour {
 public:
  void SetAction(std::function<void()> action);
  bool hasAction() const { return hasAction_; }

  void Update() override;

 private:
  std::function<void()> action_;
  bool hasAction_ = false;
  long long setFrame_ = 0;
};
