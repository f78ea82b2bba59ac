/*
 * Runs camera, canvas and UI components through simulated frames and checks what they leave
 * behind. A FixedScreenSource stands in for the display, and each Frames(n) call advances time by
 * the step given to ToolkitWorld, so positions after n frames can be worked out by hand.
 * Components that read their settings on activation are added to an inactive object, configured,
 * and then activated. The screen source is a raw pointer in shared state, so tests that set it
 * also clear it before their screen goes out of scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObjects.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasScaler.h"
#include "game/toolkit/AnimateHierarchyOrder.h"
#include "game/toolkit/AutoScrollText.h"
#include "game/toolkit/CanvasFitter.h"
#include "game/toolkit/DeviceOrientationChecker.h"
#include "game/toolkit/FixedScreenSource.h"
#include "game/toolkit/ImageScroller.h"
#include "game/toolkit/OneActionComponent.h"
#include "game/toolkit/ScreenExtensions.h"
#include "game/toolkit/ScrollNormalizedPositionInitializer.h"
#include "game/toolkit/SiblingIndexLastSetter.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
using DO = DeviceOrientation;

class OrientationTest : public ToolkitWorld {
 protected:
  // The constructor body runs after the members are built, so the address of screen already refers
  // to a finished object.
  OrientationTest() : ToolkitWorld(1.0 / 60.0) { ScreenExtensions::SetSource(&screen); }
  ~OrientationTest() override {
    // The members are destroyed after this body and before the base class, so the pointer to
    // screen must be dropped here. The device reading is static as well and would otherwise carry
    // over into the next test.
    ScreenExtensions::SetSource(nullptr);
    DeviceOrientationChecker::SetReading(DO::Unknown);
  }
  // Builds a checker with one camera and tags each event by the listener that received it: '*' for
  // any change, 'P' for portrait, 'L' for landscape. One shared list lets the tests check the
  // order of the listeners as well as their number.
  DeviceOrientationChecker* MakeChecker() {
    GameObject* go = GameObject::Create("Checker");
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* c = go->AddComponent<DeviceOrientationChecker>();
    c->cameras.emplace_back(camera);
    c->onChangeDeviceOrientation.AddListener([this](DO o) { events.emplace_back('*', o); });
    c->onChangeToDeviceOrientationPortrait.AddListener([this](DO o) { events.emplace_back('P', o); });
    c->onChangeToDeviceOrientationLandscape.AddListener([this](DO o) { events.emplace_back('L', o); });
    return c;
  }
  FixedScreenSource screen{1080, 2340};
  Camera* camera = nullptr;
  std::vector<std::pair<char, DO>> events;
};

TEST_F(OrientationTest, NarrowPortraitScreenSetsTheCameraViewports) {
  auto* c = MakeChecker();
  Frames(1);
  EXPECT_EQ(c->deviceOrientation(), DO::Portrait);
  EXPECT_EQ(events, (std::vector<std::pair<char, DO>>{{'*', DO::Portrait}, {'P', DO::Portrait}}));
  EXPECT_FLOAT_EQ(camera->rect.x, 0.0f);
  // The margins differ in portrait: 0.0419 at the bottom and 1 - 0.0419 - 0.9039 = 0.0542 at the
  // top.
  EXPECT_FLOAT_EQ(camera->rect.y, 0.041871905f);
  EXPECT_FLOAT_EQ(camera->rect.width, 1.0f);
  EXPECT_FLOAT_EQ(camera->rect.height, 0.9039409f);
}

TEST_F(OrientationTest, ANotNarrowScreenLeavesTheViewports) {
  // 1080 / 1920 is exactly 9:16, which does not count as narrow, while 1080 / 2340 is about 0.46.
  // The sizes are set before the checker exists, so it never sees the narrow default.
  screen.SetSize(1080, 1920);
  screen.SetNativeSize(1080, 1920);
  MakeChecker();
  Frames(3);
  EXPECT_EQ(camera->rect, Rect(0, 0, 1, 1));
  // The first orientation is still announced to both listeners even though the viewport stays
  // untouched.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(OrientationTest, TurningToLandscapeRaisesTheChangeOnceInTheFirstFrame) {
  auto* c = MakeChecker();
  Frames(2);
  // Drops the two events of the initial portrait announcement, so that only those of the turn are
  // counted.
  events.clear();
  // Window and panel turn together here; turning the native size alone is a different case, tested
  // further down.
  screen.SetSize(2340, 1080);
  screen.SetNativeSize(2340, 1080);
  Frames(1);
  EXPECT_EQ(c->deviceOrientation(), DO::LandscapeLeft);
  EXPECT_EQ(events, (std::vector<std::pair<char, DO>>{{'*', DO::LandscapeLeft}, {'L', DO::LandscapeLeft}}));
  // In landscape the side margins are equal: 1 - 0.0788 - 0.8424 is again 0.0788.
  EXPECT_FLOAT_EQ(camera->rect.x, 0.078817725f);
  EXPECT_FLOAT_EQ(camera->rect.width, 0.84236455f);
  // More frames at the same size must stay silent, because only a change raises events.
  Frames(5);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(OrientationTest, ReadingsAreCheckedAgainstTheScreenShape) {
  auto* c = MakeChecker();
  Frames(1);  // stores portrait at 1080 x 2340
  struct Case {
    DO reading;
    int w, h;
    DO want;
  };
  // A reading that fits the shape w x h is kept. One that contradicts it gives way to the shape:
  // wide becomes LandscapeLeft and tall becomes Portrait, so LandscapeRight at 100 x 200 yields
  // Portrait. Flat or unknown readings carry no direction, so the shape or the stored value
  // decides. A value outside the enum passes through unchanged.
  const Case cases[] = {
      {DO::PortraitUpsideDown, 100, 200, DO::PortraitUpsideDown},
      {DO::PortraitUpsideDown, 200, 100, DO::LandscapeLeft},
      {DO::LandscapeRight, 100, 200, DO::Portrait},
      {DO::LandscapeRight, 200, 100, DO::LandscapeRight},
      {DO::Portrait, 200, 100, DO::LandscapeLeft},
      {DO::LandscapeLeft, 100, 200, DO::Portrait},
      {DO::FaceUp, 1080, 2340, DO::Portrait},  // the stored one, size unchanged
      {DO::FaceDown, 200, 100, DO::LandscapeLeft},
      {DO::Unknown, 100, 200, DO::Portrait},
      {static_cast<DO>(9), 100, 200, static_cast<DO>(9)},
  };
  for (const auto& k : cases)
    EXPECT_EQ(c->Orientation(k.reading, k.w, k.h), k.want) << int(k.reading) << " " << k.w << "x" << k.h;
}

TEST_F(OrientationTest, APanelStandingOtherwiseIsAskedToTurn) {
  MakeChecker();
  Frames(1);
  // Only the panel turns while the window stays 1080 x 2340. The checker answers by requesting an
  // orientation, which the fixed source records for reading back.
  screen.SetNativeSize(2340, 1080);
  Frames(1);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
}

class LayoutTest : public ToolkitWorld {
 protected:
  // A step of 0.25 is exact in binary, so sums of frame times gather no rounding error, and four
  // frames make one second.
  LayoutTest() : ToolkitWorld(0.25) {}
};

TEST_F(LayoutTest, ImageScrollersFollowScaledOrUnscaledTime) {
  FixedScreenSource screen(1080, 1920);
  ScreenExtensions::SetSource(&screen);
  auto* a = CreateUIObject("Clouds")->AddComponent<RawImage>();
  a->SetUvRect(Rect(0, 0, 2, 1));
  auto* scaled = a->gameObject()->AddComponent<ImageScroller>();
  scaled->speedX = 0.1f;
  auto* b = CreateUIObject("Ticker")->AddComponent<RawImage>();
  // The object is inactive while isStretchWidth is set, because the stretch is worked out on
  // activation. The speeds are read frame by frame and could be set later.
  b->gameObject()->SetActive(false);
  auto* unscaled = b->gameObject()->AddComponent<ImageScrollerUnscaled>();
  unscaled->speedY = -0.2f;
  unscaled->isStretchWidth = true;
  b->gameObject()->SetActive(true);
  // The stretch is already fixed by now, so the frames below no longer need the screen source.
  ScreenExtensions::SetSource(nullptr);
  EXPECT_FLOAT_EQ(unscaled->rect.width, 1.0f);  // 9:16 already: no stretch
  Frames(4);
  EXPECT_FLOAT_EQ(a->uvRect().x, 0.1f);
  EXPECT_FLOAT_EQ(a->uvRect().width, 2.0f);
  EXPECT_FLOAT_EQ(b->uvRect().y, -0.2f);
  // A time scale of 0 holds the scaled scroller at 0.1, while the unscaled one moves a further
  // -0.2 in the same second.
  Time::SetTimeScale(0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(a->uvRect().x, 0.1f);
  EXPECT_FLOAT_EQ(b->uvRect().y, -0.4f);
  Time::SetTimeScale(0.5f);
  Frames(4);
  // At half speed one real second counts as 0.5, which adds 0.1 * 0.5 = 0.05 to the 0.1 reached
  // before.
  EXPECT_FLOAT_EQ(a->uvRect().x, 0.15f);
}

TEST_F(LayoutTest, ScrollerWithoutARawImageScrollsItsRenderersMaterial) {
  auto shader = std::make_shared<Shader>("Scroll", "uniform vec4 _UvRect;\nuniform sampler2D _MainTex;\n");
  auto shared = std::make_shared<Material>(shader);
  shared->SetVector("_UvRect", Vector4{0, 0, 4, 1});
  GameObject* go = GameObject::Create("Layer");
  // Material and sprite have to be in place before activation, since the scroller then sets the
  // texture to Repeat so that shifted coordinates tile.
  go->SetActive(false);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSharedMaterial(shared);
  r->sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect(0, 0, 4, 4));
  go->AddComponent<ImageScroller>()->speedX = 0.2f;
  go->SetActive(true);
  EXPECT_EQ(r->sprite->texture()->wrapMode(), TextureWrapMode::Repeat);
  Frames(2);
  // By now the renderer holds a material of its own, not the object in shared. Two frames are 0.5
  // s, so x is 0.2 * 0.5 = 0.1, and the width of 4 is carried over.
  const Vector4 v = r->sharedMaterial()->GetVector("_UvRect");
  EXPECT_FLOAT_EQ(v.x, 0.1f);
  EXPECT_FLOAT_EQ(v.z, 4.0f);
  EXPECT_EQ(shared->GetVector("_UvRect").x, 0.0f) << "the shared material is left alone";
}

TEST_F(LayoutTest, CanvasFitterFitsWidthOnTallScreensAndHeightOnRequest) {
  struct Case {
    int w, h;
    float afterAwake;
  };
  // 1080 x 2340 is taller than 9:16 and switches to fitting the width (0). 1080 x 1920 is not, and
  // keeps the scaler's own 0.5.
  for (const Case c : {Case{1080, 2340, 0.0f}, Case{1080, 1920, 0.5f}}) {
    FixedScreenSource screen(c.w, c.h);
    ScreenExtensions::SetSource(&screen);
    GameObject* go = GameObject::Create("Canvas");
    go->SetActive(false);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* fitter = go->AddComponent<CanvasFitter>();
    go->SetActive(true);
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.afterAwake) << c.w << "x" << c.h;
    fitter->FitHeight();
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f);
    // On the 9:16 screen Fit has to bring back 0.5 after FitHeight wrote 1, so the fitter must
    // remember the value the scaler had on activation.
    fitter->Fit();
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.afterAwake);
    ScreenExtensions::SetSource(nullptr);
  }
}

TEST_F(LayoutTest, StretchedScrollerKeepsTheTextureProportionsOnAWideScreen) {
  FixedScreenSource screen(1280, 720);
  ScreenExtensions::SetSource(&screen);
  auto* img = CreateUIObject("Clouds")->AddComponent<RawImage>();
  img->gameObject()->SetActive(false);
  img->gameObject()->AddComponent<ImageScroller>()->isStretchWidth = true;
  img->gameObject()->SetActive(true);
  ScreenExtensions::SetSource(nullptr);
  Frames(1);
  // The screen ratio 1.778 divided by 9:16 (0.5625) is about 3.16, so the texture repeats sideways
  // instead of being pulled wide.
  EXPECT_NEAR(img->uvRect().width, (1280.0f / 720.0f) / 0.5625f, 1e-5f);
}

TEST_F(LayoutTest, ScrollStartsAtTheFirstIndexAmongActiveItems) {
  GameObject* view = CreateUIObject("View");
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = CreateUIObject("Content", view->transform());
  EnsureRectTransform(content)->SetSizeDelta({1000, 100});
  // A content width of 1000 in a view of 200 leaves 800 to scroll, without which a normalized
  // position would mean nothing.
  EnsureRectTransform(view)->SetSizeDelta({200, 100});
  scroll->SetContent(EnsureRectTransform(content));
  for (int i = 0; i < 6; ++i) CreateUIObject("Item", content->transform())->SetActive(i != 3);
  // Setting the flag after AddComponent is early enough, because the position is applied during
  // the next frame.
  view->AddComponent<ScrollNormalizedPositionInitializer>()->initializeHorizontal = true;
  Frames(1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);  // 5 active, firstIndex 1

  // A single item has nowhere to scroll: the position is left alone.
  GameObject* lone = CreateUIObject("Lone");
  auto* s2 = lone->AddComponent<ScrollRect>();
  GameObject* c2 = CreateUIObject("Content", lone->transform());
  s2->SetContent(EnsureRectTransform(c2));
  CreateUIObject("Item", c2->transform());
  const Vector2 before = s2->normalizedPosition();
  auto* init = lone->AddComponent<ScrollNormalizedPositionInitializer>();
  init->initializeHorizontal = init->initializeVertical = true;
  Frames(1);
  EXPECT_EQ(s2->normalizedPosition(), before);
}

TEST_F(LayoutTest, AnimatedSiblingOrderRoundsHalvesToEven) {
  GameObject* parent = GameObject::Create("Parent");
  for (int i = 0; i < 5; ++i) GameObject::Create("Sibling", parent->transform());
  GameObject* moving = parent->transform()->GetChild(0)->gameObject();
  auto* order = moving->AddComponent<AnimateHierarchyOrder>();
  EXPECT_EQ(order->siblingOrder(), 0.0f);
  std::vector<int> places;
  for (float v : {2.4f, 2.5f, 2.6f, 3.5f, 99.0f}) {
    order->SetSiblingOrder(v);
    places.push_back(moving->transform()->GetSiblingIndex());
  }
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 99 is limited to 4, the last
  // index among five siblings.
  EXPECT_EQ(places, (std::vector<int>{2, 2, 3, 4, 4}));
  EXPECT_EQ(order->siblingOrder(), 4.0f);  // the place actually taken
}

TEST_F(LayoutTest, LastSiblingAndOneActionWaitForTheirFrame) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* first = GameObject::Create("First", parent->transform());
  GameObject::Create("Second", parent->transform());
  first->AddComponent<SiblingIndexLastSetter>();
  // Adding the component moves nothing yet; the reordering comes with the next frame.
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
  Frames(1);
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);

  // Ref reads as null once its object is destroyed, where a raw pointer would dangle and could not
  // be checked.
  Ref<GameObject> once = GameObject::Create("Once");
  int calls = 0;
  once->AddComponent<OneActionComponent>()->SetAction([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(once.Get(), nullptr) << "its object is destroyed";
  Frames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(LayoutTest, TickerEntersRestsLeavesAndStartsOver) {
  GameObject* parent = CreateUIObject("Band");
  EnsureRectTransform(parent)->SetSizeDelta({300, 40});
  GameObject* go = CreateUIObject("Ticker", parent->transform());
  auto* rt = EnsureRectTransform(go);
  rt->SetSizeDelta({100, 40});
  // The starting position is set on activation, so the sizes of band and text must be known before
  // that. The first entry of xs is read before any frame has run.
  go->SetActive(false);
  auto* t = go->AddComponent<AutoScrollText>();
  go->SetActive(true);
  // speed 100 at 0.25 s frames: in at 75 per frame, out at 25 per frame.
  std::vector<float> xs{rt->anchoredPosition().x};
  // One round takes 18 frames, so 24 frames cover it and the start of the next.
  for (int i = 0; i < 24; ++i) {
    Frames(1);
    xs.push_back(rt->anchoredPosition().x);
  }
  // Starts at the parent's right edge and is in after four frames.
  EXPECT_EQ(xs[0], 300.0f);
  EXPECT_EQ(xs[1], 225.0f);
  EXPECT_EQ(xs[4], 0.0f);
  // Rests 2 s (8 frames) at 0, then leaves at 25 per frame down to -100.
  EXPECT_EQ(xs[11], 0.0f);
  // The text arrives in frame 4 and the 8 frames of rest are counted from there, so frame 12
  // already shows the first step out.
  EXPECT_EQ(xs[12], -25.0f);
  EXPECT_EQ(xs[15], -100.0f);
  // Gone past the left edge; 0.5 s later it is back at the right edge.
  EXPECT_EQ(xs[17], -100.0f);
  // Frames 16 and 17 pass in waiting. Frame 18 only puts the text back at 300, and the first step
  // of 75 follows in frame 19.
  EXPECT_EQ(xs[18], 300.0f);
  EXPECT_EQ(xs[19], 225.0f);
  // The test never sets the speed, so this pins the default on which the numbers above rest: 100 *
  // 0.25 is 25 per frame on the way out, and three times that on the way in.
  EXPECT_EQ(t->speed, 100.0f);
}
}  // namespace
