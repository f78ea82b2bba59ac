#include "game/toolkit/OneActionComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void OneActionComponent::SetAction(std::function<void()> action) {
  action_ = std::move(action);
  hasAction_ = true;
  setFrame_ = Time::frameCount();
}

void OneActionComponent::Update() {
  // Set during this frame's updates: it waits for the next frame.
  if (!hasAction_ || Time::frameCount() <= setFrame_) return;
  hasAction_ = false;
  auto action = std::move(action_);
  action_ = nullptr;
  if (action) action();
  Object::Destroy(gameObject());
}
