#include "game/skins/PageScrollView.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "game/skins/PageIndicator.h"
#include "tests/ui/UIFixture.h"

namespace {
constexpr float W = 200.0f;  // one page

// A 200 x 100 view at screen (0, 50)..(200, 150) over three pages in a row,
// with previous and next buttons below it.
class PageScrollViewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Canvas* canvas = MakeCanvas();
    Image* viewImage = MakeImage(canvas->transform(), "View", {0, 0}, {W, 100}, Color::gray());
    viewImage->gameObject()->AddComponent<RectMask2D>();
    GameObject* viewObject = viewImage->gameObject();
    viewObject->SetActive(false);  // fields first, then creation
    view = viewObject->AddComponent<PageScrollView>();
    GameObject* c = CreateUIObject("Content", viewObject->transform());
    content = static_cast<RectTransform*>(c->transform());
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    auto* grid = c->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({W, 100});
    grid->SetConstraint(GridConstraint::FixedRowCount);
    grid->SetConstraintCount(1);
    c->AddComponent<ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) MakeImage(content, "Page" + std::to_string(i), {0, 0}, {W, 100});
    view->SetContent(content);
    view->SetVertical(false);
    prev = MakeImage(canvas->transform(), "Prev", {-80, -80}, {30, 30})->gameObject()->AddComponent<Button>();
    next = MakeImage(canvas->transform(), "Next", {80, -80}, {30, 30})->gameObject()->AddComponent<Button>();
    view->prevButton = prev;
    view->nextButton = next;
    view->onPageChanged.AddListener([this](int page) { events.push_back(page); });
    viewObject->SetActive(true);
    engine_->RunFrame();
  }
  float X() const { return content->anchoredPosition().x; }
  // Frames until the running slide has ended (the event, if any, raised).
  int FramesToSettle(int max = 200) {
    int n = 0;
    while (view->IsSliding() && n < max) {
      engine_->RunFrame();
      ++n;
    }
    return n;
  }
  // Presses at `from`, moves `step` per frame for `frames` frames, then
  // releases after a last movement of `lastStep`.
  void Drag(Vector2 from, Vector2 step, int frames, Vector2 lastStep) {
    pointer_->Press(from);
    engine_->RunFrame();
    Vector2 p = from;
    for (int i = 0; i < frames; ++i) {
      p += step;
      pointer_->MoveTo(p);
      engine_->RunFrame();
    }
    pointer_->Release(p + lastStep);
    engine_->RunFrame();
  }

  PageScrollView* view = nullptr;
  RectTransform* content = nullptr;
  Button* prev = nullptr;
  Button* next = nullptr;
  std::vector<int> events;
};

TEST(PageScrollViewRounding, NearestPageRoundsHalvesToTheEvenPage) {
  struct Case {
    float pages, want;
  } cases[] = {{-0.5f, 0}, {-1.5f, 2}, {-2.5f, 2}, {-0.6f, 1}, {-1.49f, 1}, {0.4f, 0}, {0.5f, 0}, {0.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(PageScrollView::NearestPage(c.pages * W, W), c.want) << c.pages << " pages";
  EXPECT_EQ(PageScrollView::NearestPage(-300.0f, 0.0f), 0) << "no page width";
  EXPECT_EQ(PageScrollView::NearestPage(std::nanf(""), W), 0);
}

TEST_F(PageScrollViewTest, PageWidthComesFromTheGridAndButtonsStartAsTheSceneHasThem) {
  EXPECT_FLOAT_EQ(view->pageWidth(), W);
  EXPECT_EQ(view->PageCount(), 3);
  EXPECT_FALSE(prev->gameObject()->activeSelf()) << "hidden on page 0";
  EXPECT_TRUE(next->gameObject()->activeSelf());
}

TEST_F(PageScrollViewTest, ReleaseSnapsToTheNearestPageAndAFlickTurnsOnePage) {
  struct Case {
    const char* what;
    int startPage;
    float step;      // per frame, after the press
    int frames;
    float lastStep;  // movement of the release frame
    int wantPage;
  } cases[] = {
      // The drag begins past the 10-pixel threshold, at the first 20-pixel step.
      {"pulled 0.6 pages left", 0, -20, 7, 0, 1},
      {"pulled 1.5 pages left", 0, -20, 16, 0, 2},
      {"pulled 0.4 pages left", 0, -20, 5, 0, 0},
      {"short flick left", 0, -8, 3, -6, 1},
      {"short drag left, 4 px last", 0, -8, 3, -4, 0},
      {"short flick right", 1, 8, 3, 6, 0},
      {"flick left on the last page", 2, -8, 3, -6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->ImmediateChangePage(c.startPage);
    events.clear();
    Drag({100, 100}, {c.step, 0}, c.frames, {c.lastStep, 0});
    FramesToSettle();
    EXPECT_FLOAT_EQ(X(), -c.wantPage * W);
    EXPECT_EQ(view->prevPageIndexLate(), c.wantPage);
    EXPECT_FLOAT_EQ(view->velocity().x, 0.0f) << "no inertia after the snap";
    // Every case moved the content, so the slide back or on reports its page.
    EXPECT_EQ(events, (std::vector<int>{c.wantPage}));
  }
}

TEST_F(PageScrollViewTest, SlidesLastDurationPerPageOfTravelInRealTime) {
  // Two pages: content at page 0 while the last completed change was page 1.
  view->ImmediateChangePage(1);
  content->SetAnchoredPosition({0, 0});
  Time::SetTimeScale(0.0f);  // paused play does not hold the slide
  next->onClick().Invoke();
  const int twoPages = FramesToSettle();
  EXPECT_NEAR(twoPages / 60.0, 0.4, 1.01 / 60.0);
  EXPECT_EQ(events, (std::vector<int>{2}));
  EXPECT_FLOAT_EQ(X(), -2 * W);
  Time::SetTimeScale(1.0f);

  // Released at -0.6 pages coming from page 0: 0.4 pages of travel.
  view->ImmediateChangePage(0);
  Drag({100, 100}, {-20, 0}, 7, {0, 0});
  EXPECT_NEAR(X(), -0.6f * W, 0.5f);
  const int short_ = FramesToSettle();
  EXPECT_NEAR(short_ / 60.0, 0.08, 1.01 / 60.0);
  EXPECT_FLOAT_EQ(X(), -W);
}

TEST_F(PageScrollViewTest, SlideAcceleratesAndShowsTheButtonsOfThePageReached) {
  next->onClick().Invoke();
  std::vector<float> xs;
  while (view->IsSliding()) {
    engine_->RunFrame();
    xs.push_back(X());
  }
  ASSERT_GE(xs.size(), 12u);  // 0.2 s
  // t squared: a quarter of the way at half time.
  EXPECT_NEAR(xs[5] / -W, (6.0f / 12.0f) * (6.0f / 12.0f), 0.05f);
  for (size_t i = 2; i < xs.size(); ++i) EXPECT_LE(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2] + 0.01f);
  EXPECT_TRUE(prev->gameObject()->activeSelf());
  next->onClick().Invoke();
  FramesToSettle();
  EXPECT_FALSE(next->gameObject()->activeSelf()) << "last page";
  next->onClick().Invoke();
  EXPECT_FALSE(view->IsSliding()) << "clamped to the page shown: nothing moves";
  EXPECT_EQ(events, (std::vector<int>{1, 2}));
}

TEST_F(PageScrollViewTest, TwoNextTapsDuringOneSlideAimAtTheSamePage) {
  next->onClick().Invoke();
  engine_->RunFrames(4);
  next->onClick().Invoke();
  EXPECT_EQ(view->prevPageIndex(), 1) << "turned from the page reached before the first slide";
  FramesToSettle();
  EXPECT_FLOAT_EQ(X(), -W);
  EXPECT_EQ(events, (std::vector<int>{1})) << "the replaced slide raised nothing";
}

TEST_F(PageScrollViewTest, PointerDownStopsTheSlideWhereItIs) {
  next->onClick().Invoke();
  engine_->RunFrames(6);
  pointer_->Press({100, 100});
  engine_->RunFrame();
  const float stopped = X();
  EXPECT_LT(stopped, 0.0f);
  EXPECT_GT(stopped, -W);
  EXPECT_FALSE(view->IsSliding());
  pointer_->Release();
  engine_->RunFrames(30);
  EXPECT_FLOAT_EQ(X(), stopped);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(view->prevPageIndexLate(), 0) << "the buttons keep turning from the page before";
  next->onClick().Invoke();
  FramesToSettle();
  EXPECT_EQ(events, (std::vector<int>{1}));
}

// The dots show where the list rests: the page a slide goes to while it
// runs, and, after a tap stopped it between pages, the page nearest where it
// stopped (not the one it was aiming at).
TEST_F(PageScrollViewTest, PageDotsShowThePageTheViewRestsOn) {
  Image* dot = MakeImage(content->parent()->parent(), "Dot", {0, 90}, {8, 8});
  dot->gameObject()->SetActive(false);
  auto* dots = CreateUIObject("Dots", content->parent()->parent())->AddComponent<PageIndicator>();
  dots->scrollView = view;
  dots->dotTemplate = dot;
  engine_->RunFrame();
  ASSERT_EQ(dots->dotCount(), 3);
  EXPECT_EQ(dots->page(), 0);
  struct Case {
    const char* what;
    int framesBeforeTheTap;  // of a 12-frame slide from page 0 to 1; -1: no tap
    int wantPage;
  } cases[] = {
      {"slide not stopped", -1, 1},
      {"stopped a third of the way", 7, 0},  // t squared: 0.34 of a page
      {"stopped most of the way", 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->ImmediateChangePage(0);
    engine_->RunFrame();
    EXPECT_EQ(dots->page(), 0);
    next->onClick().Invoke();
    engine_->RunFrame();
    EXPECT_EQ(dots->page(), 1) << "while it slides, the page it goes to";
    if (c.framesBeforeTheTap >= 0) {
      engine_->RunFrames(c.framesBeforeTheTap - 1);
      pointer_->Press({100, 100});
      engine_->RunFrame();
      pointer_->Release();
      engine_->RunFrame();
      ASSERT_FALSE(view->IsSliding());
      ASSERT_NE(X(), -c.wantPage * W) << "left between pages";
    } else {
      FramesToSettle();
    }
    engine_->RunFrames(5);
    EXPECT_EQ(dots->page(), c.wantPage);
    EXPECT_EQ(view->RestingPage(), c.wantPage);
  }
}

TEST_F(PageScrollViewTest, ImmediateChangeClampsJumpsAndRaisesNothing) {
  view->ImmediateChangePage(7);
  EXPECT_FLOAT_EQ(X(), -2 * W);
  EXPECT_EQ(view->prevPageIndex(), 2);
  EXPECT_EQ(view->prevPageIndexLate(), 2);
  EXPECT_TRUE(prev->gameObject()->activeSelf());
  EXPECT_FALSE(next->gameObject()->activeSelf());
  view->ImmediateChangePage(-1);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_FALSE(prev->gameObject()->activeSelf());
  // A slide under way is stopped by a jump, and never reports.
  next->onClick().Invoke();
  engine_->RunFrames(3);
  view->ImmediateChangePage(0);
  EXPECT_FALSE(view->IsSliding());
  EXPECT_FLOAT_EQ(X(), 0.0f);
  engine_->RunFrames(20);
  EXPECT_TRUE(events.empty());
  // The page already shown: only the buttons and indices.
  next->gameObject()->SetActive(false);
  view->ImmediateChangePage(0);
  EXPECT_TRUE(next->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(X(), 0.0f);
}
}  // namespace
