#pragma once
#include <functional>
#include <vector>

#include "game/shell/SingletonBehaviour.h"
#include "game/toolkit/ActionExtensions.h"

// A stack of back actions. The device's back key (Escape) runs the top one,
// or the generic action when the stack is empty; a dialog's own close
// control pops and runs the top one too, so the stack stays in step with the
// open dialogs.
class BackButtonManager : public SingletonBehaviour<BackButtonManager> {
 public:
  using Action = std::function<void()>;
  // Gets true when the back key caused the call.
  using BackAction = std::function<void(bool isPressedBackButton)>;

  // Gates the back key only; PopAction still works while disabled.
  void SetEnable() { isEnable_ = true; }
  void SetDisable() { isEnable_ = false; }
  bool isEnable() const { return isEnable_; }
  void SetGenericAction(Action action);
  // owner (identity only, never reached through) lets DestroyActionsOf
  // drop the action when its owner goes without closing.
  void SetAction(Action action, const void* owner = nullptr);
  void SetAction(BackAction action, const void* owner = nullptr);
  void PopAction() { PopAction(false); }
  // Drops the top action without running it.
  void DestroyOneAction();
  void DestroyAllAction() { backActionStack_.clear(); }
  // Drops every action of this owner, keeping the others in order.
  void DestroyActionsOf(const void* owner);
  size_t actionCount() const { return backActionStack_.size(); }

  void Update() override;

 private:
  void PopAction(bool isPressedBackButton);

  struct Entry {
    BackAction action;
    const void* owner = nullptr;
  };
  std::vector<Entry> backActionStack_;
  bool isEnable_ = true;
  Action genericBackAction_ = ActionExtensions::EmptyAction();
};
