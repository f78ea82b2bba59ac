#include "game/shell/BackButtonManager.h"

#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "game/toolkit/ActionExtensions.h"

void BackButtonManager::SetGenericAction(Action action) {
  genericBackAction_ = action ? std::move(action) : ActionExtensions::EmptyAction();
}

void BackButtonManager::SetAction(Action action, const void* owner) {
  SetAction(
      [action = std::move(action)](bool) {
        if (action) action();
      },
      owner);
}

void BackButtonManager::SetAction(BackAction action, const void* owner) {
  backActionStack_.push_back({std::move(action), owner});
}

void BackButtonManager::DestroyActionsOf(const void* owner) {
  if (!owner) return;
  std::erase_if(backActionStack_, [owner](const Entry& e) { return e.owner == owner; });
}

void BackButtonManager::DestroyOneAction() {
  if (!backActionStack_.empty()) backActionStack_.pop_back();
}

void BackButtonManager::PopAction(bool isPressedBackButton) {
  if (backActionStack_.empty()) return;
  // Popped before the call, so an action that pushes another leaves it on top.
  BackAction action = std::move(backActionStack_.back().action);
  backActionStack_.pop_back();
  // A failing back action is dropped, whatever it throws; its dialog stays
  // open and the frame goes on.
  try {
    if (action) action(isPressedBackButton);
  } catch (...) {
  }
}

void BackButtonManager::Update() {
  if (!isEnable_ || !Input::GetKeyDown(KeyCode::Escape)) return;
  if (backActionStack_.empty())
    genericBackAction_();
  else
    PopAction(true);
}
