// The texts over the course on the title screen read on any sky: drawn over
// plain backgrounds from white (a cloud) to the darkest sky, at least a
// quarter of each text's pixels stand out 3:1 from what lies behind them. A
// white fill with only a soft shadow vanishes over white.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/GameFixture.h"

namespace {
double Luminance(Color32 c) {
  auto lin = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Color32 a, Color32 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class TitleLegibilityTest : public GameFixture {
 protected:
  FrameImage Capture() {
    RenderSystem::Current()->RequestFrameCapture();
    Frames(1);
    return RenderSystem::Current()->capturedFrame();
  }
  // Of the pixels the text changes in its rectangle, the share that stands
  // out 3:1 from the background; and how many it changes.
  std::pair<double, int> Standout(GameObject* text) {
    const FrameImage with = Capture();
    text->SetActive(false);
    const FrameImage without = Capture();
    text->SetActive(true);
    const Rect r = static_cast<RectTransform*>(text->transform())->worldRect();
    int changed = 0, strong = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
        const Color32 a = with.at(x, y), b = without.at(x, y);
        if (a == b) continue;
        ++changed;
        strong += Contrast(a, b) >= 3.0 ? 1 : 0;
      }
    return {changed ? static_cast<double>(strong) / changed : 0.0, changed};
  }
};

TEST_F(TitleLegibilityTest, TitleTextsStandOutFromWhiteCloudsAndDarkSkies) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  // The course and the cloud layer away: only the camera's clear colour
  // lies behind the texts.
  gm()->stage()->gameObject()->SetActive(false);
  gm()->cat()->gameObject()->SetActive(false);
  if (GameObject* clouds = GameObject::Find("CloudLayer")) clouds->SetActive(false);
  Frames(90);  // the drawing hint types itself out
  const struct {
    const char* name;
    Color sky;
  } backgrounds[] = {
      {"white cloud", Color(1.0f, 1.0f, 1.0f, 1.0f)},
      {"pale snow sky", Color(0.89f, 0.933f, 0.98f, 1.0f)},
      {"meadow sky", Color(0.431f, 0.776f, 0.949f, 1.0f)},
      {"volcano sky", Color(0.227f, 0.122f, 0.18f, 1.0f)},
  };
  const char* texts[] = {"Canvas/SafeArea/Title/TapToStart", "Canvas/SafeArea/Title/DrawHint",
                         "Canvas/SafeArea/Header/StageNumber"};
  for (const auto& bg : backgrounds) {
    Camera::main()->backgroundColor = bg.sky;
    for (const char* path : texts) {
      SCOPED_TRACE(std::string(bg.name) + ", " + path);
      GameObject* text = GameObject::Find(path);
      ASSERT_NE(text, nullptr);
      const auto [share, changed] = Standout(text);
      EXPECT_GT(changed, 200) << "the text draws";
      EXPECT_GE(share, 0.25) << "of " << changed << " pixels";
    }
  }
}
}  // namespace
