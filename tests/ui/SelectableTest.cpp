/*
 * Drives buttons, toggles and sliders with a simulated pointer and checks their state, their
 * events and the pixels drawn. Tint changes fade over time, so the tests run enough frames for a
 * fade to end before they read a colour, or read it early to catch the fade half way.
 * Interactability is tested both on the control and through a CanvasGroup above it. The last test
 * follows the count of fading graphics that all graphics share, through each start and end of a
 * fade.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/ui/UIFixture.h"

namespace {
// Gives each state a colour of its own, so a single pixel tells which state is shown. The
// multiplier of 1 leaves the colours as written, and the fade of 0.1 s lasts six frames at 1/60 s.
ColorBlock TestColors() {
  ColorBlock c;
  c.normalColor = Color::white();
  c.highlightedColor = Color::FromBytes(255, 255, 0);
  c.pressedColor = Color::FromBytes(255, 0, 0);
  c.selectedColor = Color::FromBytes(0, 255, 255);
  c.disabledColor = Color::FromBytes(0, 0, 255);
  c.colorMultiplier = 1.0f;
  c.fadeDuration = 0.1f;
  return c;
}
}  // namespace

TEST_F(UITest, ButtonShowsEachStateInItsTintAfterTheFade) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Button", {0, 0}, {100, 100});
  auto* button = img->gameObject()->AddComponent<Button>();
  button->SetColors(TestColors());
  // Nothing set the target graphic: the button took the Image on its own object. The pixel checks
  // below depend on that.
  ASSERT_EQ(button->targetGraphic(), img);
  auto settle = [&] {
    // 0.1 s of fade at 1/60 s per frame, and a frame to draw it.
    FrameImage f;
    // Eight frames last about 0.133 s, longer than the fade, and only the last image is kept.
    for (int i = 0; i < 8; ++i) f = Frame();
    return f.at(100, 100);
  };
  EXPECT_TRUE(Near(settle(), Color32(255, 255, 255)));

  pointer_->MoveTo({100, 100});
  EXPECT_TRUE(Near(settle(), Color32(255, 255, 0)));  // highlighted
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);

  pointer_->Press({100, 100});
  engine_->RunFrame();
  // The fade has begun but not ended: part way from yellow to red.
  const Color mid = img->tintColor();
  // Yellow and red differ only in green, which goes from 1 to 0, so this channel alone shows how
  // far the fade has come.
  EXPECT_GT(mid.g, 0.05f);
  EXPECT_LT(mid.g, 0.95f);
  EXPECT_TRUE(Near(settle(), Color32(255, 0, 0)));  // pressed while held
  EXPECT_TRUE(button->IsPressed());

  // The pointer is still over the button after the release, yet the selected colour is expected:
  // selection wins over highlighting.
  pointer_->Release({100, 100});
  EXPECT_TRUE(Near(settle(), Color32(0, 255, 255)));  // selected after the press
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), button->gameObject());

  // Turning the button off also clears it as the event system's selected object, as checked below.
  button->SetInteractable(false);
  EXPECT_TRUE(Near(settle(), Color32(0, 0, 255)));  // disabled
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  // The image's own colour is untouched: only the tint changed.
  EXPECT_EQ(img->color(), Color::white());
}

TEST_F(UITest, DisabledButtonShowsItsDisabledTintAtOnceAndIgnoresClicks) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Button", {0, 0}, {100, 100});
  auto* button = img->gameObject()->AddComponent<Button>();
  button->SetColors(TestColors());
  button->SetInteractable(false);
  // Switching the object off and on makes the button enable again while already non-interactable.
  // The single frame drawn next would still show a fade in progress if enabling started one.
  img->gameObject()->SetActive(false);
  img->gameObject()->SetActive(true);
  // Enabling shows the state without a fade.
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 0, 255)));
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Click({100, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
}

TEST_F(UITest, CanvasGroupAboveMakesControlsNonInteractableAndFadesGraphics) {
  Canvas* canvas = MakeCanvas();
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  Place(panel, {0, 0}, {200, 200});
  auto* group = panel->AddComponent<CanvasGroup>();
  Image* img = MakeImage(panel->transform(), "Button", {0, 0}, {100, 100});
  auto* button = img->gameObject()->AddComponent<Button>();
  button->SetColors(TestColors());
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  // The button's own setting is never changed here; IsInteractable() also takes the group above it
  // into account.
  group->SetInteractable(false);
  for (int i = 0; i < 8; ++i) engine_->RunFrame();
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 0, 255)));
  Click({100, 100});
  EXPECT_EQ(clicks, 0);

  group->SetInteractable(true);
  group->SetAlpha(0.5f);
  for (int i = 0; i < 8; ++i) engine_->RunFrame();
  // This click does two jobs: it proves that the button works again, and it selects the button,
  // which gives the cyan expected below.
  Click({100, 100});
  EXPECT_EQ(clicks, 1);
  // Half-transparent cyan (selected) over black.
  for (int i = 0; i < 8; ++i) engine_->RunFrame();
  // Cyan's green and blue of 255 at alpha 0.5 over black come to about 128; the tolerance of 4
  // leaves room for rounding.
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 128, 128), 4));
}

TEST_F(UITest, TogglesInAGroupKeepOneOn) {
  Canvas* canvas = MakeCanvas();
  GameObject* groupGo = CreateUIObject("Group", canvas->transform());
  auto* group = groupGo->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  // Sized before the loop because the listeners keep a reference to it, and each one writes to its
  // own entry by index.
  std::vector<std::vector<bool>> events(3);
  for (int i = 0; i < 3; ++i) {
    // The centres land at screen x 40, 100 and 160.
    Image* bg = MakeImage(groupGo->transform(), "Toggle" + std::to_string(i), {-60.0f + 60 * i, 0}, {40, 40});
    Image* check = MakeImage(bg->transform(), "Check", {0, 0}, {20, 20}, Color::green());
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    // Without a transition the check mark appears or vanishes at once, so one drawn frame is
    // enough to test it.
    t->SetToggleTransition(ToggleTransition::None);
    t->SetGraphic(check);
    // The first toggle starts on. The state is set without notifying, and before the listener is
    // added, so the event lists hold only what the clicks cause.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged().AddListener([&events, i](bool on) { events[i].push_back(on); });
    toggles.push_back(t);
  }
  engine_->RunFrame();
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());

  Click({100, 100});  // the middle one
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // One click gives one event on each of two toggles: the group switches the old one off, and that
  // toggle reports it as well.
  EXPECT_EQ(events[0], (std::vector<bool>{false}));
  EXPECT_EQ(events[1], (std::vector<bool>{true}));
  // Its check mark shows, the others' do not.
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), Color32(0, 255, 0)));
  // The middle of the first toggle, where a visible check mark would be green; white is the
  // background behind it.
  EXPECT_TRUE(Near(img.at(40, 100), Color32(255, 255, 255)));

  Click({100, 100});  // the last one on cannot be switched off
  EXPECT_TRUE(toggles[1]->isOn());
  group->SetAllowSwitchOff(true);
  Click({100, 100});
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UITest, SliderTakesItsValueFromWhereItIsPressedAndDragged) {
  Canvas* canvas = MakeCanvas();
  Image* bg = MakeImage(canvas->transform(), "Slider", {0, 0}, {160, 20}, Color::gray());
  auto* slider = bg->gameObject()->AddComponent<Slider>();
  GameObject* area = CreateUIObject("FillArea", bg->transform());
  auto* art = static_cast<RectTransform*>(area->transform());
  art->SetAnchors({0, 0}, {1, 1});
  art->SetSizeDelta({0, 0});
  Image* fill = MakeImage(area->transform(), "Fill", {0, 0}, {0, 0}, Color::green());
  fill->rectTransform()->SetAnchors({0, 0}, {0, 1});
  slider->SetFillRect(fill->rectTransform());
  // The range is set before the listener is added, so values records only changes made by the
  // pointer.
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  std::vector<float> values;
  slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
  engine_->RunFrame();

  // 3/4 of the way along: screen x 20 + 120.
  pointer_->Press({140, 100});
  engine_->RunFrame();
  EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
  pointer_->MoveTo({60, 100});
  engine_->RunFrame();
  // The slider spans screen x 20 to 180, so x 60 is 40 / 160 = 0.25 of the way, which is 2.5 in a
  // range of 0 to 10.
  EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
  pointer_->Release({60, 100});
  engine_->RunFrame();
  // One event for the press and one for the move; releasing at the same place adds none.
  ASSERT_EQ(values.size(), 2u);
  // The fill covers a quarter of the 160 pixels: 40 wide from x 20.
  ExpectRect(fill->rectTransform(), {20, 90, 40, 20});

  // The current value is rounded as soon as whole numbers are switched on, without a new SetValue.
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);  // 2.5 rounds to even
  // Beyond the maximum, so it is held at 10.
  slider->SetValue(42);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  // NaN must not be stored, since it would pass through ordinary comparisons with the limits; the
  // value becomes 0.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

// Frames skip the fade walk when no graphic is fading, so the count of fading
// graphics must follow every way a fade starts and stops.
TEST_F(UITest, FadingGraphicsAreCountedFromStartToEveryWayAFadeEnds) {
  Canvas* canvas = MakeCanvas();
  // The count is static and shared by all graphics, so the checks compare with this starting value
  // rather than with zero.
  const int before = Graphic::fadingCount();
  Image* a = MakeImage(canvas->transform(), "A", {-50, 0}, {50, 50});
  Image* b = MakeImage(canvas->transform(), "B", {50, 0}, {50, 50});
  const Color red = Color::FromBytes(255, 0, 0);

  a->CrossFadeColor(red, 0.5f, true, true);
  a->CrossFadeColor(red, 0.25f, true, true);  // a new fade replaces the old one
  b->CrossFadeColor(Color::white(), 0.5f, true, true);  // already there: no fade
  EXPECT_EQ(Graphic::fadingCount(), before + 1);
  for (int i = 0; i < 8; ++i) engine_->RunFrame();
  EXPECT_TRUE(a->isFading());
  EXPECT_GT(a->tintColor().g, 0.05f) << "stepped while fading";
  EXPECT_LT(a->tintColor().g, 0.95f);
  // Together with the eight frames above this makes 18, or 0.3 s: past the 0.25 s of the new fade
  // but short of the 0.5 s of the one it replaced.
  for (int i = 0; i < 10; ++i) engine_->RunFrame();
  EXPECT_EQ(a->tintColor(), red) << "the fade ran to its end";
  EXPECT_EQ(Graphic::fadingCount(), before);

  // Ends early: a tint set outright, and a fading graphic destroyed.
  a->CrossFadeColor(Color::white(), 1.0f, true, true);
  // a is red and b is white at this point, so both calls really change the tint and both count.
  b->CrossFadeColor(red, 1.0f, true, true);
  EXPECT_EQ(Graphic::fadingCount(), before + 2);
  a->SetTintColor(Color::white());
  EXPECT_EQ(Graphic::fadingCount(), before + 1);
  Object::Destroy(b->gameObject());
  // The count is read only after a frame has run, which gives the destruction time to take effect.
  engine_->RunFrame();
  EXPECT_EQ(Graphic::fadingCount(), before);

  // A fade left running when the engine goes is not counted after it.
  a->CrossFadeColor(red, 1.0f, true, true);
  EXPECT_EQ(Graphic::fadingCount(), before + 1);
  // Has to be the last step, since engine_ is null from here on. The count can still be read
  // because it belongs to no single graphic.
  engine_.reset();
  EXPECT_EQ(Graphic::fadingCount(), before);
}
