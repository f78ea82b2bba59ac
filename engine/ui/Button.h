#pragma once
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

// A control that raises onClick when pressed and released over it while
// interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  SceneEvent<>& onClick() { return onClick_; }
  // Clicks from code, under the same conditions as a pointer click.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;

  template <class F>
  static void Fields(F& f) {
    Selectable::Fields(f);
    f.Add("onClick", &Button::onClick_);
    f.Method("Press", &Button::Press);
  }

 private:
  SceneEvent<> onClick_;
};
