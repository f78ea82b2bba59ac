#include "game/shell/DialogManagerParent.h"

#include "game/shell/DialogManager.h"

void DialogManagerParent::Awake() { DialogManager::DialogAwake(this); }

void DialogManagerParent::OnDestroy() { DialogManager::DialogGone(this); }

void DialogManagerParent::Hide() {
  isHiding_ = true;
  if (Animator* a = dialogAnimator.Get()) a->SetTrigger("Hide");
}
