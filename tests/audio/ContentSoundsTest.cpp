#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace {
// The game's clips as the build made them: each decodes, none clips, the
// music is a 30-60 s loop without a seam and sits below the effects.
class ContentSoundsTest : public ::testing::Test {
 protected:
  ContentSoundsTest() {
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
  }
  static float Peak(const AudioClip& c) {
    int m = 0;
    for (int16_t s : c.data()) m = std::max(m, std::abs(static_cast<int>(s)));
    return m / 32768.0f;
  }
  static float Rms(const AudioClip& c) {
    double a = 0;
    for (int16_t s : c.data()) a += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(a / c.data().size()) / 32768.0);
  }
  Engine engine;
};

TEST_F(ContentSoundsTest, EveryClipDecodesWithoutClippingAndTheMusicIsTheQuietestLoop) {
  const char* effects[] = {"Se/Fanfare", "Se/Tap", "Se/Click", "Se/Draw", "Se/StrokeAccepted", "Se/Stretch",
                           "Se/Contract", "Se/Land", "Se/Fall", "Se/Respawn", "Se/SkinUnlock", "Se/PageTurn",
                           "Se/DialogOpen", "Se/DialogClose", "Voice/MeowGoal", "Voice/MeowFall", "Voice/MeowSkin"};
  auto music = engine.assets().Load<AudioClip>("Bgm/Title");
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->length(), 30.0f);
  EXPECT_LE(music->length(), 60.0f);
  EXPECT_LT(Peak(*music), 0.5f);
  for (const char* a : effects) {
    auto clip = engine.assets().Load<AudioClip>(a);
    ASSERT_NE(clip, nullptr) << a;
    EXPECT_GT(clip->length(), 0.02f) << a;
    EXPECT_LT(Peak(*clip), 0.98f) << a << " clips";
    EXPECT_GT(Peak(*clip), 0.3f) << a << " is too quiet to hear";
    EXPECT_GT(Rms(*clip), Rms(*music)) << a << " is quieter than the music";
  }
  // The loop seam: the jump from the last frame to the first is no bigger
  // than the music's ordinary step from one frame to the next.
  const auto& d = music->data();
  const size_t n = d.size() / 2;
  std::vector<int> steps;
  for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(d[2 * i] - d[2 * i - 2]));
  std::sort(steps.begin(), steps.end());
  const int p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(d[0] - d[2 * (n - 1)]), p99);
}
}  // namespace
