/*
 * Checks gauges that show a fraction as a bar's width, a bar's height or an image's fill amount.
 * Initialize sets the fraction at once and stops a running animation, while GaugeAnimation eases
 * towards its end over the following frames. Axis gauges scale the full size they measured at
 * first use, so a bar must have its size before either call.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "game/toolkit/GaugeImage.h"
#include "game/toolkit/GaugeX.h"
#include "game/toolkit/GaugeY.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class GaugeTest : public ToolkitWorld {
 protected:
  GaugeTest() : ToolkitWorld(1.0 / 60.0) {}
  RectTransform* Bar(Vector2 size) {
    GameObject* go = CreateUIObject("Bar");
    auto* rt = EnsureRectTransform(go);
    rt->SetSizeDelta(size);
    // The position is off the origin so that a resize which also moved the bar would be noticed.
    rt->SetLocalPosition({5, 6, 0});
    return rt;
  }
};

TEST_F(GaugeTest, AxisGaugesClampToTheirMeasuredSize) {
  struct Case {
    float p;
    float shown;
  };
  // The order matters: full size comes after zero, so a gauge that measured its shrunken bar again
  // would show 0 instead of 200 in the last row.
  const Case cases[] = {{0.5f, 100}, {1.5f, 200}, {-0.2f, 0}, {0.0f, 0}, {1.0f, 200}};
  RectTransform* wide = Bar({200, 30});
  auto* x = wide->gameObject()->AddComponent<GaugeX>();
  x->gauge = wide;
  RectTransform* tall = Bar({30, 200});
  auto* y = tall->gameObject()->AddComponent<GaugeY>();
  y->gauge = tall;
  for (const auto& c : cases) {
    x->Initialize(c.p);
    y->Initialize(c.p);
    EXPECT_FLOAT_EQ(wide->rect().width, c.shown) << c.p;
    EXPECT_FLOAT_EQ(wide->rect().height, 30);
    EXPECT_FLOAT_EQ(tall->rect().height, c.shown) << c.p;
    EXPECT_FLOAT_EQ(tall->rect().width, 30);
    EXPECT_EQ(x->Percentage(), c.p);  // the fraction as given
    EXPECT_EQ(wide->localPosition(), Vector3(5, 6, 0));
  }
  EXPECT_EQ(x->GaugeSize(), 200);
}

TEST_F(GaugeTest, AnimationEasesToItsEndAndJumpsWhenInactive) {
  GameObject* go = CreateUIObject("Gauge");
  auto* fill = go->AddComponent<Image>();
  fill->SetType(ImageType::Filled);
  auto* g = go->AddComponent<GaugeImage>();
  g->gauge = fill;
  g->Initialize(0.2f);
  g->GaugeAnimation(0.8f, 0.25f);
  // Five frames are about 0.083 s of the 0.25 s, so the fill must lie strictly between start and
  // end.
  Frames(5);
  EXPECT_GT(fill->fillAmount(), 0.2f);
  EXPECT_LT(fill->fillAmount(), 0.8f);
  Frames(20);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(g->Percentage(), 0.8f);

  go->SetActive(false);
  // With three arguments the first is the start; the inactive gauge skips it and the duration and
  // shows 0.5 at once.
  g->GaugeAnimation(0.1f, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  // Initialize stops a running animation.
  go->SetActive(true);
  g->GaugeAnimation(0.0f, 1.0f, 1.0f);
  Frames(2);
  g->Initialize(0.3f);
  Frames(60);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
}

TEST_F(GaugeTest, AnAxisGaugeAnimatedBeforeInitializeMeasuresFirst) {
  RectTransform* bar = Bar({120, 10});
  auto* x = bar->gameObject()->AddComponent<GaugeX>();
  x->gauge = bar;
  // The start fraction 0 shrinks the bar, so the width of 120 must be read before that for the end
  // to come out as 120 * 0.25 = 30.
  x->GaugeAnimation(0.0f, 0.25f, 0.1f);
  Frames(20);
  EXPECT_FLOAT_EQ(bar->rect().width, 30);
}
}  // namespace
