#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include "engine/render/Sprite.h"

class Image;

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
ENUM_NAMES(Transition, {Transition::None, "None"}, {Transition::ColorTint, "ColorTint"},
           {Transition::SpriteSwap, "SpriteSwap"});

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

enum class NavigationMode { None = 0, Automatic = 1 };
ENUM_NAMES(NavigationMode, {NavigationMode::None, "None"}, {NavigationMode::Automatic, "Automatic"});

// The colour a control's target graphic is tinted with in each state,
// multiplied by colorMultiplier, and the seconds a change of state fades over.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  template <class F>
  static void Fields(F& f) {
    f.Add("normalColor", &ColorBlock::normalColor);
    f.Add("highlightedColor", &ColorBlock::highlightedColor);
    f.Add("pressedColor", &ColorBlock::pressedColor);
    f.Add("selectedColor", &ColorBlock::selectedColor);
    f.Add("disabledColor", &ColorBlock::disabledColor);
    f.Add("colorMultiplier", &ColorBlock::colorMultiplier);
    f.Add("fadeDuration", &ColorBlock::fadeDuration);
  }
};

// Sprites shown by the SpriteSwap transition (none: the image's own sprite).
struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;

  template <class F>
  static void Fields(F& f) {
    f.Add("highlightedSprite", &SpriteState::highlightedSprite);
    f.Add("pressedSprite", &SpriteState::pressedSprite);
    f.Add("selectedSprite", &SpriteState::selectedSprite);
    f.Add("disabledSprite", &SpriteState::disabledSprite);
  }
};

// Base of the interactive controls. Its state follows the pointer (over it:
// highlighted; held on it: pressed), the selection (the last control pressed
// is selected until another press elsewhere) and whether it can be used
// (interactable, and no canvas group above forbidding it: disabled). Each
// change of state shows through the transition: a colour tint faded on the
// target graphic, or a sprite swapped on the target image.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& s);
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g);
  Image* image() const;
  NavigationMode navigation() const { return navigation_; }
  void SetNavigation(NavigationMode m) { navigation_ = m; }

  // Interactable, and allowed by every canvas group above.
  virtual bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool IsPressed() const { return isActiveAndEnabled() && isPointerDown_ && IsInteractable(); }
  bool IsHighlighted() const { return isActiveAndEnabled() && isPointerInside_ && !isPointerDown_ && IsInteractable(); }
  // Makes this the event system's selected control.
  void Select();

  // Shows the current state if it changed (the UI system calls this each
  // frame, so that canvas groups changing above take effect).
  void RefreshState();
  // Every enabled selectable on an active object.
  static std::vector<Selectable*> allSelectables();
  static void allSelectables(std::vector<Selectable*>& out);  // into a list kept by the caller

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(PointerEventData& eventData) override;
  void OnDeselect(PointerEventData& eventData) override;

  template <class F>
  static void Fields(F& f) {
    f.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    f.Add("transition", &Selectable::transition_);
    f.Add("colors", &Selectable::colors_);
    f.Add("spriteState", &Selectable::spriteState_);
    f.Add("targetGraphic", &Selectable::targetGraphic_);
    f.Add("navigation", &Selectable::navigation_);
    f.Method("SetInteractable", &Selectable::SetInteractable);
    f.Method("Select", &Selectable::Select);
  }

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant);

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  Ref<Graphic> targetGraphic_;
  NavigationMode navigation_ = NavigationMode::Automatic;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};
