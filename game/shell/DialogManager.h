#pragma once
#include <deque>
#include <functional>

#include "game/shell/DialogCategory.h"

class DialogManagerParent;

// Lets one dialog show at a time. A request made while a dialog shows waits
// in a queue; each HideDialog opens the next one. The state lives for the
// whole run and survives every scene load.
class DialogManager {
 public:
  using Action = std::function<void()>;

  struct ShowActionData {
    Action showAction;
    DialogCategory category = DialogCategory::Other;
    void DoShowAction() const { showAction(); }
  };

  // Shows now when nothing shows, else waits at the end of the queue.
  static void ShowDialog(Action showAction, DialogCategory category);
  // As ShowDialog, but a waiting request goes to the front of the queue.
  static void ShowDialogFastest(Action showAction, DialogCategory category);
  // A dialog has closed: opens the next waiting one, or records that none shows.
  static void HideDialog();
  // Whether a request is waiting (not whether a dialog shows).
  static bool ExistsDialog();
  static bool IsShowing();
  // Empties the queue and records that nothing shows; opens nothing.
  static void ResetAll();
  // Empties the queue; whether a dialog shows is unchanged.
  static void RemoveAllCallback();

  // A dialog's component as it wakes and goes: the first to wake while a
  // dialog shows is taken as that dialog. If it goes without HideDialog
  // (its scene unloaded by a load of Main), the dialog counts as closed, so
  // the next waiting request opens and later requests do not wait for ever.
  static void DialogAwake(const DialogManagerParent* dialog);
  static void DialogGone(const DialogManagerParent* dialog);

 private:
  static void Show(Action showAction, DialogCategory category, bool fastest);
  struct State {
    bool isShowing = false;
    std::deque<ShowActionData> callbackList;
    const DialogManagerParent* shown = nullptr;  // identity only, never used to reach the object
  };
  static State& state();
};
