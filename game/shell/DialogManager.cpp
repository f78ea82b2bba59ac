/*
 * Keeps one dialog open at a time by holding further show actions in a queue. A request runs at
 * once if nothing shows, and each close runs the next one. The shown pointer ties the open dialog
 * to its component, so the queue also moves on when that component is destroyed.
 */
#include "game/shell/DialogManager.h"

#include <utility>

DialogManager::State& DialogManager::state() {
  static State s;
  return s;
}

void DialogManager::Show(Action showAction, DialogCategory category, bool fastest) {
  State& s = state();
  if (!s.isShowing) {
    // Set before the action runs, so a request made inside it is queued.
    s.isShowing = true;
    showAction();
    return;
  }
  ShowActionData data{std::move(showAction), category};
  // Of two waiting fastest requests, the later one opens first.
  if (fastest)
    s.callbackList.push_front(std::move(data));
  else
    s.callbackList.push_back(std::move(data));
}

void DialogManager::ShowDialog(Action showAction, DialogCategory category) { Show(std::move(showAction), category, false); }

void DialogManager::ShowDialogFastest(Action showAction, DialogCategory category) {
  Show(std::move(showAction), category, true);
}

void DialogManager::HideDialog() {
  State& s = state();
  s.shown = nullptr;
  if (s.callbackList.empty()) {
    s.isShowing = false;
    return;
  }
  // Taken off the queue before it runs: a show action that queues another
  // request must not have that request removed in its place.
  ShowActionData next = std::move(s.callbackList.front());
  s.callbackList.pop_front();
  // isShowing stays true from one dialog to the next.
  next.DoShowAction();
}

bool DialogManager::ExistsDialog() { return !state().callbackList.empty(); }

bool DialogManager::IsShowing() { return state().isShowing; }

void DialogManager::ResetAll() {
  RemoveAllCallback();
  state().isShowing = false;
  state().shown = nullptr;
}

void DialogManager::DialogAwake(const DialogManagerParent* dialog) {
  State& s = state();
  if (s.isShowing && !s.shown) s.shown = dialog;
}

void DialogManager::DialogGone(const DialogManagerParent* dialog) {
  // After a normal HideDialog the pointer no longer matches, so the queue does not advance twice
  // for one dialog.
  if (dialog && state().shown == dialog) HideDialog();
}

void DialogManager::RemoveAllCallback() { state().callbackList.clear(); }
