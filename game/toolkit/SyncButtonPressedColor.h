#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

// Carries a button's pressed tint onto the graphics below it while the
// pointer holds it down, and fades them back when it lets go or leaves.
class SyncButtonPressedColor : public Behaviour,
                               public IPointerDownHandler,
                               public IPointerUpHandler,
                               public IPointerEnterHandler,
                               public IPointerExitHandler {
 public:
  float fadeDuration = 0.1f;
  // Graphics from scene data; creation adds every graphic below the button.
  std::vector<Ref<Graphic>> syncGraphics;

  bool isPressed() const { return isPressed_; }

  void Awake() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  template <class F>
  static void Fields(F& f) {
    f.Add("fadeDuration", &SyncButtonPressedColor::fadeDuration);
    f.Add("syncGraphics", &SyncButtonPressedColor::syncGraphics);
  }

 private:
  void ChangeColor(Color c);
  void ToDefaultColor();
  void StopFades();

  Ref<Button> button_;
  std::vector<std::pair<Ref<Graphic>, Color>> graphic2DefaultColorMap_;
  std::vector<RoutineHandle> fades_;
  RoutineHandle clearWait_;
  bool isPressed_ = false;
};
