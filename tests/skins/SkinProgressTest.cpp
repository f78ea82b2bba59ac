/*
 * Checks how progress toward a skin is computed, turned into percent text and eased along a gauge.
 * The static functions are tested from a table. The fixture wires a SkinProgress to a label, a
 * gauge and an icon pivot, after which the tests call Show and step the engine frame by frame.
 * They stop scaled time first, so that only the real clock can move the gauge.
 */
#include <gtest/gtest.h>

#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/data/AvatarData.h"
#include "game/skins/SkinProgress.h"
#include "game/skins/SkinsModule.h"
#include "game/toolkit/TextWithCountUpInt.h"
#include "tests/support/TestContent.h"

namespace {
TEST(SkinProgressTest, ProgressAndPercentText) {
  // Progress is the share of the way from the previous threshold to this one, kept within 0 and 1:
  // for {5, 10, 9} it is (9 - 5) / (10 - 5) = 0.8. Equal thresholds leave no span to divide by and
  // give 0.
  struct Case {
    int prev, value, cleared;
    float progress;
    const char* text;
  } cases[] = {
      {0, 5, 1, 0.2f, "20%"},    {0, 5, 2, 0.4f, "40%"}, {5, 10, 9, 0.8f, "80%"}, {5, 10, 10, 1.0f, "100%"},
      {5, 5, 7, 0.0f, "0%"},     // two skins of one value: stays empty
      {10, 20, 3, 0.0f, "0%"},   // behind the previous threshold: clamped
      {10, 20, 40, 1.0f, "100%"},
  };
  for (const auto& c : cases) {
    float p = SkinProgress::Progress(c.prev, c.value, c.cleared);
    EXPECT_FLOAT_EQ(p, c.progress) << c.prev << " " << c.value << " " << c.cleared;
    EXPECT_EQ(SkinProgress::PercentText(p), c.text);
  }
  EXPECT_EQ(SkinProgress::PercentText(0.29f), "29%") << "0.29f * 100 is 28.999998; the 0.001 keeps it 29";
}

class SkinProgressShowTest : public ::testing::Test {
 protected:
  SkinProgressShowTest() {
    content.Write("SkinIcons/Tabby.json", R"({"name": "TabbyIcon"})");
    RegisterUIComponents();
    RegisterSkinsComponents();
    GameObject* panel = GameObject::Create("Panel");
    // Left inactive so the test can see that Show itself turns the panel on.
    panel->SetActive(false);
    progress = panel->AddComponent<SkinProgress>();
    text = GameObject::Create("Label", panel->transform())->AddComponent<Text>();
    image = GameObject::Create("Gauge", panel->transform())->AddComponent<Image>();
    pivot = GameObject::Create("Pivot", panel->transform())->transform();
    progress->progressText = text;
    progress->gauge = image;
    progress->iconPivot = pivot;
    // Matches the file name of the icon written above, which is how Show finds the icon to place.
    skin.prefabName = "Tabby";
    skin.value = 10;
  }
  TestContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  SkinProgress* progress;
  Text* text;
  Image* image;
  Transform* pivot;
  AvatarData skin;
};

TEST_F(SkinProgressShowTest, GaugeEasesOnTheRealClockEvenWhenTimeIsStopped) {
  bool done = false;
  Time::SetTimeScale(0.0f);
  // The gauge opens one clear short of the count passed in: (9 - 5) / 5 = 0.8. It then eases to
  // (10 - 5) / 5 = 1.
  progress->Show(5, 10, skin, [&] { done = true; });
  EXPECT_TRUE(progress->gameObject()->activeSelf());
  EXPECT_EQ(pivot->childCount(), 1) << "the icon is placed under the pivot";
  EXPECT_EQ(text->text(), "80%");
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);

  engine.RunFrames(30);  // 0.5 s of real time: the wait
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);
  EXPECT_FALSE(done);
  float last = image->fillAmount();
  // The limit of 40 frames keeps the test from looping forever if the callback never comes.
  for (int i = 0; i < 40 && !done; ++i) {
    engine.RunFrame();
    EXPECT_GE(image->fillAmount(), last);
    last = image->fillAmount();
  }
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  EXPECT_EQ(text->text(), "100%");
}
TEST_F(SkinProgressShowTest, ACountingPercentKeepsItsValueAlongTheGauge) {
  auto* count = GameObject::Create("Count", progress->transform())->AddComponent<TextWithCountUpInt>();
  // Swapped in before Show, which writes to whichever label is set. A counting label holds a
  // number as well as text, and the two must agree on every frame.
  progress->progressText = count;
  Time::SetTimeScale(0.0f);
  progress->Show(5, 9, skin, [] {});
  EXPECT_EQ(count->text(), "60%");
  EXPECT_EQ(count->value, 60);
  int last = count->value;
  // Enough for the whole run: 30 frames of waiting plus the 40 the test above allows for the
  // easing. With 9 cleared, the percent goes from 60 to 80.
  for (int i = 0; i < 80; ++i) {
    engine.RunFrame();
    EXPECT_GE(count->value, last);
    EXPECT_EQ(count->text(), std::to_string(count->value) + "%");
    last = count->value;
  }
  EXPECT_EQ(count->value, 80);
  EXPECT_EQ(count->text(), SkinProgress::PercentText(image->fillAmount()));
}
}  // namespace
