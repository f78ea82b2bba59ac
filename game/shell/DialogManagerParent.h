#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Base of every dialog component: closing marks the dialog as hiding and
// plays its "Hide" animation. A dialog overrides Hide, calls this first and
// then does its own closing. A dialog that overrides Awake or OnDestroy
// calls these first: they tell DialogManager the dialog is there and gone.
class DialogManagerParent : public Behaviour {
 public:
  Ref<Animator> dialogAnimator;

  bool isHiding() const { return isHiding_; }

  void Awake() override;
  void OnDestroy() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("dialogAnimator", &DialogManagerParent::dialogAnimator);
  }

 protected:
  virtual void Hide();
  bool isHiding_ = false;
};
