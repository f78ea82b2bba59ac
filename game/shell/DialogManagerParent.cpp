#include "game/shell/DialogManagerParent.h"

#include "game/shell/BackButtonManager.h"
#include "game/shell/DialogManager.h"

void DialogManagerParent::Awake() { DialogManager::DialogAwake(this); }

void DialogManagerParent::OnDestroy() {
  // Gone without closing (its scene unloaded): its back action goes too, so
  // the next back press is not spent on a dialog that is no longer there.
  if (BackButtonManager::ExistsInstance()) BackButtonManager::Instance()->DestroyActionsOf(this);
  DialogManager::DialogGone(this);
}

void DialogManagerParent::Hide() {
  isHiding_ = true;
  if (Animator* a = dialogAnimator.Get()) a->SetTrigger("Hide");
}
