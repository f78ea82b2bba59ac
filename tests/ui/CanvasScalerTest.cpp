/*
 * Checks the factor by which a canvas is scaled to its screen, first as bare arithmetic and then
 * through a laid-out canvas. The table sets reference, mode and match on one scaler and asks it
 * for the factor directly, with no frame run. The fixture test then opens real window sizes and
 * measures the resulting rectangles.
 */
#include <cmath>

#include "tests/ui/UIFixture.h"

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightFactorsLogarithmically) {
  // For 1080 x 2340 on 750 x 1334 the width factor is 1.44 and the height factor about 1.754.
  // Match 0 takes the first, 1 the second, and 0.5 their geometric mean, about 1.589. Expand takes
  // the smaller and Shrink the larger.
  struct Case {
    Vector2 screen, reference;
    ScreenMatchMode mode;
    float match, want;
  } cases[] = {
      {{1080, 1920}, {540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 2.0f},
      {{1080, 2340}, {750, 1334}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.44f},
      {{1080, 2340}, {750, 1334}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 2340.0f / 1334.0f},
      {{1080, 2340}, {750, 1334}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.44f * 2340.0f / 1334.0f)},
      {{1080, 2340}, {750, 1334}, ScreenMatchMode::MatchWidthOrHeight, 7.0f, 2340.0f / 1334.0f},  // clamped to 1
      {{1080, 2340}, {750, 1334}, ScreenMatchMode::Expand, 0.0f, 1.44f},
      {{1080, 2340}, {750, 1334}, ScreenMatchMode::Shrink, 0.0f, 2340.0f / 1334.0f},
      {{800, 600}, {0, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},  // no reference: no scaling
      {{0, 0}, {800, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
  };
  Engine e;
  GameObject* go = GameObject::Create("Canvas");
  auto* s = go->AddComponent<CanvasScaler>();
  s->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  for (const auto& c : cases) {
    s->SetReferenceResolution(c.reference);
    s->SetScreenMatchMode(c.mode);
    s->SetMatchWidthOrHeight(c.match);
    const float got = s->ComputeScaleFactor(c.screen);
    EXPECT_NEAR(got, c.want, 1e-4f) << c.screen << " ref " << c.reference << " match " << c.match;
    // A zero size must not leak a division by zero or log of zero into the layout.
    EXPECT_TRUE(std::isfinite(got));
  }
  s->SetUiScaleMode(ScaleMode::ConstantPixelSize);
  s->SetScaleFactor(1.5f);
  EXPECT_FLOAT_EQ(s->ComputeScaleFactor({100, 100}), 1.5f);
}

TEST_F(UITest, CanvasMatchingTheHeightKeepsElementsTheSameShareOfTheHeight) {
  // A 100-unit-tall bar on a 400-unit reference height is a quarter of any screen's height.
  for (auto [w, h] : {std::pair{200, 400}, {300, 800}, {500, 600}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Open(w, h);
    // Match 1 scales by h / 400: at 300 x 800 that is 2, so the canvas is 150 units wide and the
    // bar 200 pixels tall.
    Canvas* canvas = MakeCanvas({200, 400}, 1.0f);
    Image* bar = MakeImage(canvas->transform(), "Bar", {0, 0}, {50, 100});
    engine_->RunFrame();
    EXPECT_NEAR(bar->rectTransform()->worldRect().height, h / 4.0f, 0.01f);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 400.0f, 0.01f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 400.0f * w / h, 0.01f);
  }
}
