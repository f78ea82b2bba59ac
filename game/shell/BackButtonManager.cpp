#include "game/shell/BackButtonManager.h"

#include <utility>

#include "engine/input/Input.h"
#include "game/toolkit/ActionExtensions.h"

void BackButtonManager::SetGenericAction(Action action) {
  genericBackAction_ = action ? std::move(action) : ActionExtensions::EmptyAction();
}

void BackButtonManager::SetAction(Action action) {
  backActionStack_.push_back([action = std::move(action)](bool) {
    if (action) action();
  });
}

void BackButtonManager::SetAction(BackAction action) { backActionStack_.push_back(std::move(action)); }

void BackButtonManager::DestroyOneAction() {
  if (!backActionStack_.empty()) backActionStack_.pop_back();
}

void BackButtonManager::PopAction(bool isPressedBackButton) {
  if (backActionStack_.empty()) return;
  // Popped before the call, so an action that pushes another leaves it on top.
  BackAction action = std::move(backActionStack_.back());
  backActionStack_.pop_back();
  // A failing back action is dropped; its dialog stays open and the frame goes on.
  try {
    if (action) action(isPressedBackButton);
  } catch (const std::exception&) {
  }
}

void BackButtonManager::Update() {
  if (!isEnable_ || !Input::GetKeyDown(KeyCode::Escape)) return;
  if (backActionStack_.empty())
    genericBackAction_();
  else
    PopAction(true);
}
