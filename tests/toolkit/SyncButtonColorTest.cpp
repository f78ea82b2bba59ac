#include "engine/ui/Button.h"
#include "game/toolkit/SyncButtonColor.h"
#include "game/toolkit/SyncButtonPressedColor.h"
#include "tests/ui/UIFixture.h"

namespace {
// A 100-unit white button in the middle of a 200-pixel screen with a green
// 40-unit icon in its middle; the pressed and disabled tints are greys that
// show on the icon as darker greens.
class SyncButtonTest : public UITest {
 protected:
  void Build(bool interactable, Transition transition = Transition::ColorTint, bool pressedFirst = false) {
    Canvas* canvas = MakeCanvas();
    Image* face = MakeImage(canvas->transform(), "Button", {0, 0}, {100, 100});
    button = face->gameObject()->AddComponent<Button>();
    ColorBlock c;
    c.highlightedColor = Color::white();
    c.selectedColor = Color::white();
    c.pressedColor = Color::FromBytes(128, 128, 128);
    c.disabledColor = Color::FromBytes(64, 64, 64);
    c.fadeDuration = 0.1f;
    button->SetColors(c);
    button->SetTransition(transition);
    button->SetInteractable(interactable);
    icon = MakeImage(face->transform(), "Icon", {0, 0}, {40, 40}, Color::green());
    // Each wakes as it is added: the one added first records the colours
    // before the other has tinted anything.
    if (pressedFirst) pressed = face->gameObject()->AddComponent<SyncButtonPressedColor>();
    sync = face->gameObject()->AddComponent<SyncButtonColor>();
    if (!pressedFirst) pressed = face->gameObject()->AddComponent<SyncButtonPressedColor>();
  }
  // The icon's pixel after the fades have had time to end.
  Color32 Settled() {
    FrameImage f;
    for (int i = 0; i < 9; ++i) f = Frame();
    return f.at(100, 100);
  }

  Button* button = nullptr;
  Image* icon = nullptr;
  SyncButtonColor* sync = nullptr;
  SyncButtonPressedColor* pressed = nullptr;
};

TEST_F(SyncButtonTest, IconFollowsTheDisabledTintAtOnceThenByFades) {
  Build(false);
  // Disabled when enabled: at once, without a fade.
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 64, 0)));
  button->SetInteractable(true);
  engine_->RunFrame();
  engine_->RunFrame();
  const Color32 mid = Frame().at(100, 100);
  EXPECT_GT(mid.g, 70);
  EXPECT_LT(mid.g, 250);
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  button->SetInteractable(false);
  EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0)));
  // The button's own face is tinted by the button alone, not twice.
  EXPECT_TRUE(Near(Frame().at(60, 60), Color32(64, 64, 64)));
}

TEST_F(SyncButtonTest, IconFollowsThePressedTintWhileHeld) {
  Build(true);
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  pointer_->Press({100, 100});
  EXPECT_TRUE(Near(Settled(), Color32(0, 128, 0)));
  EXPECT_TRUE(pressed->isPressed());
  EXPECT_TRUE(Near(Frame().at(60, 60), Color32(128, 128, 128)));
  // Dragged off the button while held: back to normal; back on: pressed again.
  pointer_->MoveTo({5, 5});
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  pointer_->MoveTo({100, 100});
  EXPECT_TRUE(Near(Settled(), Color32(0, 128, 0)));
  pointer_->Release({100, 100});
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  EXPECT_EQ(icon->color(), Color::green());
}

// A disabled button shows no pressed tint, and letting go of it keeps its
// label and icon at the disabled tint (green 64) rather than their full
// colour, in whichever order the two components were added.
TEST_F(SyncButtonTest, PressingADisabledButtonKeepsItsIconAtTheDisabledTint) {
  for (bool pressedFirst : {false, true}) {
    SCOPED_TRACE(pressedFirst ? "pressed colour added first" : "colour sync added first");
    Build(false, Transition::ColorTint, pressedFirst);
    EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0)));
    pointer_->Press({100, 100});
    EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0))) << "held";
    pointer_->MoveTo({5, 5});
    EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0))) << "dragged off";
    pointer_->MoveTo({100, 100});
    pointer_->Release({100, 100});
    EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0))) << "let go";
    // Usable again, it comes back to full colour and presses as usual.
    button->SetInteractable(true);
    EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
    pointer_->Press({100, 100});
    EXPECT_TRUE(Near(Settled(), Color32(0, 128, 0)));
    pointer_->Release({100, 100});
    EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
    Object::DestroyImmediate(button->gameObject());
  }
}

TEST_F(SyncButtonTest, AButtonDisabledWhileHeldRestsAtTheDisabledTintWhenLetGo) {
  Build(true);
  pointer_->Press({100, 100});
  EXPECT_TRUE(Near(Settled(), Color32(0, 128, 0)));
  button->SetInteractable(false);
  pointer_->Release({100, 100});
  EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0)));
}

// Disabled while its object was hidden: shown again, it is tinted once (64),
// not a second time by a fade from the tint it already shows (16).
TEST_F(SyncButtonTest, AButtonDisabledWhileHiddenIsTintedOnce) {
  Build(true);
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  button->gameObject()->SetActive(false);
  engine_->RunFrame();
  button->SetInteractable(false);
  button->gameObject()->SetActive(true);
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 64, 0))) << "at once";
  EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0)));
  // Disabled and enabled again while hidden: back at full colour.
  button->gameObject()->SetActive(false);
  button->SetInteractable(true);
  button->gameObject()->SetActive(true);
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  button->SetInteractable(false);
  EXPECT_TRUE(Near(Settled(), Color32(0, 64, 0)));
}

TEST_F(SyncButtonTest, AControlWithoutColourTintChangesNoColour) {
  Build(false, Transition::None);
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  button->SetInteractable(true);
  Settled();
  button->SetInteractable(false);
  EXPECT_TRUE(Near(Settled(), Color32(0, 255, 0)));
  EXPECT_EQ(icon->color(), Color::green());
}
}  // namespace
