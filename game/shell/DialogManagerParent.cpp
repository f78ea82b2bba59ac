#include "game/shell/DialogManagerParent.h"

void DialogManagerParent::Hide() {
  isHiding_ = true;
  if (Animator* a = dialogAnimator.Get()) a->SetTrigger("Hide");
}
