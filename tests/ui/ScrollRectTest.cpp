#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UIFixture.h"

namespace {
// A subclass that watches the drag, as a paged view does.
class WatchedScroll : public ScrollRect {
 public:
  std::vector<std::string> log;
  Vector2 beginDelta, endDelta;
  void OnPointerDown(PointerEventData& e) override {
    ScrollRect::OnPointerDown(e);
    log.push_back("down");
  }
  void OnBeginDrag(PointerEventData& e) override {
    ScrollRect::OnBeginDrag(e);
    beginDelta = e.delta;
    log.push_back("begin");
  }
  void OnEndDrag(PointerEventData& e) override {
    ScrollRect::OnEndDrag(e);
    endDelta = e.delta;
    log.push_back("end");
  }
};

// A 200 x 100 view at screen (0, 50)..(200, 150) over a 600 x 100 content
// anchored at its left edge.
struct ScrollScene {
  WatchedScroll* scroll;
  RectTransform* content;
};
}  // namespace

class ScrollRectTest : public UITest {
 protected:
  ScrollScene Build() {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage(canvas->transform(), "View", {0, 0}, {200, 100}, Color::gray());
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<WatchedScroll>();
    GameObject* content = CreateUIObject("Content", view->transform());
    auto* crt = static_cast<RectTransform*>(content->transform());
    crt->SetAnchors({0, 0}, {0, 1});
    crt->SetPivot({0, 0.5f});
    crt->SetSizeDelta({600, 0});
    MakeImage(content->transform(), "Stripe", {0, 0}, {20, 100}, Color::red());
    scroll->SetContent(crt);
    scroll->SetVertical(false);
    return {scroll, crt};
  }

  // Press at `from`, move `step` pixels per frame for `frames` frames, then
  // release there; returns the content's x in the last frame before the release.
  float Drag(Vector2 from, Vector2 step, int frames, RectTransform* content) {
    pointer_->Press(from);
    engine_->RunFrame();
    Vector2 p = from;
    for (int i = 0; i < frames; ++i) {
      p += step;
      pointer_->MoveTo(p);
      engine_->RunFrame();
    }
    const float x = content->anchoredPosition().x;
    pointer_->Release(p);
    engine_->RunFrame();
    return x;
  }
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOnAfterRelease) {
  ScrollScene s = Build();
  engine_->RunFrame();
  const float held = Drag({150, 100}, {-20, 0}, 6, s.content);
  // The drag starts once past the 10-pixel threshold (at the first 20-pixel
  // step) and then follows the pointer: five more steps of 20.
  EXPECT_NEAR(held, -100.0f, 0.01f);
  // In the frame of the release inertia already carries it on.
  const float atRelease = s.content->anchoredPosition().x;
  EXPECT_LT(atRelease, held - 1.0f);
  EXPECT_EQ(s.scroll->log, (std::vector<std::string>{"down", "begin", "end"}));
  EXPECT_EQ(s.scroll->endDelta, Vector2(0, 0));  // the release frame did not move
  EXPECT_LT(s.scroll->velocity().x, -200.0f);

  // Released, it keeps going left and slows down.
  std::vector<float> xs{atRelease};
  for (int i = 0; i < 30; ++i) {
    engine_->RunFrame();
    xs.push_back(s.content->anchoredPosition().x);
  }
  for (size_t i = 1; i < 10; ++i) EXPECT_LT(xs[i], xs[i - 1]);
  EXPECT_LT(xs[10] - xs[9], 0.0f);
  EXPECT_GT(xs[10] - xs[9], xs[1] - xs[0]);  // slower than at first
  EXPECT_LT(xs.back(), atRelease - 50.0f);
  // Each frame's step is the last one times decelerationRate to the power of the frame time.
  const float perFrame = std::pow(0.135f, 1.0f / 60.0f);
  for (size_t i = 2; i < xs.size(); ++i) EXPECT_NEAR((xs[i] - xs[i - 1]) / (xs[i - 1] - xs[i - 2]), perFrame, 0.01f);

  // StopMovement stops it where it is.
  s.scroll->StopMovement();
  const float stopped = s.content->anchoredPosition().x;
  engine_->RunFrame();
  EXPECT_FLOAT_EQ(s.content->anchoredPosition().x, stopped);
}

TEST_F(ScrollRectTest, SubclassSeesTheLastPointerMovementAtTheEndOfADrag) {
  ScrollScene s = Build();
  s.scroll->SetInertia(false);
  engine_->RunFrame();
  pointer_->Press({150, 100});
  engine_->RunFrame();
  pointer_->MoveTo({135, 100});
  engine_->RunFrame();
  EXPECT_EQ(s.scroll->beginDelta, Vector2(-15, 0));
  pointer_->MoveTo({128, 101});
  engine_->RunFrame();
  // Released after moving another 6 pixels in its last frame.
  pointer_->Release({122, 101});
  engine_->RunFrame();
  EXPECT_EQ(s.scroll->log, (std::vector<std::string>{"down", "begin", "end"}));
  EXPECT_EQ(s.scroll->endDelta, Vector2(-6, 0));
  // Along the enabled axis only.
  EXPECT_NEAR(s.content->anchoredPosition().x, -13.0f, 0.01f);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticEdgesResistAndSpringBack) {
  ScrollScene s = Build();
  engine_->RunFrame();
  // Drag right, past the start: the content follows less than the pointer.
  const float pulled = Drag({50, 100}, {20, 0}, 6, s.content);
  EXPECT_GT(pulled, 20.0f);
  EXPECT_LT(pulled, 80.0f);
  for (int i = 0; i < 60; ++i) engine_->RunFrame();
  EXPECT_NEAR(s.content->anchoredPosition().x, 0.0f, 0.5f);

  s.scroll->SetMovementType(MovementType::Clamped);
  EXPECT_NEAR(Drag({50, 100}, {20, 0}, 6, s.content), 0.0f, 0.01f);
  EXPECT_NEAR(s.content->anchoredPosition().x, 0.0f, 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentRange) {
  ScrollScene s = Build();
  engine_->RunFrame();
  EXPECT_NEAR(s.scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  s.scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(s.content->anchoredPosition().x, -400.0f, 0.01f);
  s.scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(s.content->anchoredPosition().x, -100.0f, 0.01f);
  EXPECT_NEAR(s.scroll->normalizedPosition().x, 0.25f, 1e-4f);
  // Drawn where it scrolled to: the stripe at content x 290..310 shows at screen 190..210.
  s.content->SetAnchoredPosition({-200, 0});
  FrameImage f = Frame();
  EXPECT_TRUE(Near(f.at(105, 100), Color32(255, 0, 0)));
  EXPECT_TRUE(Near(f.at(80, 100), Color32(128, 128, 128)));
}

TEST_F(ScrollRectTest, AButtonInTheContentClicksOnATapButNotWhenDragged) {
  ScrollScene s = Build();
  Image* img = MakeImage(s.content->transform(), "Cell", {-200, 0}, {80, 80});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  engine_->RunFrame();
  // The cell sits at content x 60..140, on screen the same at first.
  Click({100, 100});
  EXPECT_EQ(clicks, 1);
  Drag({100, 100}, {-20, 0}, 3, s.content);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(s.content->anchoredPosition().x, -30.0f);
  EXPECT_FALSE(button->IsPressed());
}
