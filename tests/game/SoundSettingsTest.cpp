#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SettingsPanel.h"
#include "game/audio/SoundManager.h"
#include "tests/game/GameFixture.h"

namespace {
class SoundSettingsTest : public GameFixture {
 protected:
  void Listen() {
    host->engine().GetSystem<AudioSystem>()->mixer().SetTap(
        [this](const float* s, int frames) { heard.insert(heard.end(), s, s + 2 * frames); });
  }
  // RMS of what was mixed over the next n frames.
  float Level(int n) {
    heard.clear();
    Frames(n);
    double a = 0;
    for (float v : heard) a += static_cast<double>(v) * v;
    return heard.empty() ? 0.0f : static_cast<float>(std::sqrt(a / heard.size()));
  }
  template <class T>
  T* Named(const std::string& name) {
    T* found = nullptr;
    host->engine().ForEachObject(
        [&](GameObject* g) {
          if (!found && g->name() == name) found = g->GetComponent<T>();
        },
        true);
    return found;
  }
  std::vector<float> heard;
};

TEST_F(SoundSettingsTest, MusicPlaysFromTheTitleSurvivesAReloadAndSwitchingItOffLastsAcrossARelaunch) {
  Launch();
  Listen();
  EXPECT_GT(Level(30), 0.01f) << "music from the title";
  SoundManager* sm = SoundManager::Instance();
  ASSERT_NE(sm, nullptr);
  ASSERT_NE(sm->bgmSource(), nullptr);
  EXPECT_EQ(sm->bgmSource()->clip()->name(), "Title");

  const float before = sm->bgmSource()->time();
  Ref<GameManager> old = gm();
  SceneManager::LoadScene("Main");
  ASSERT_TRUE(WaitFor([&] { return !old && gm() && gm()->gameState() == GameState::Title; }, 20));
  EXPECT_GT(sm->bgmSource()->time(), before) << "a reload of Main does not restart the music";

  ASSERT_NE(Named<Button>("SettingsButton"), nullptr);
  Tap(485, 105);  // the gear, bottom right (screen points, y up)
  auto* panel = FindObjectOfType<SettingsPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isOpen());
  auto* music = panel->bgmToggle.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isOn());
  Tap(422, 672);  // the music switch
  EXPECT_FALSE(music->isOn());
  Frames(30);  // the click and the panel sound ring out
  EXPECT_EQ(Level(20), 0.0f) << "music off is silent at once";
  EXPECT_EQ(gm()->gameState(), GameState::Title) << "using the panel does not start play";

  PressKey(KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(panel->isOpen()) << "the back key closes the panel";

  Launch();
  Listen();
  EXPECT_EQ(Level(30), 0.0f) << "still off after a relaunch";
  sm = SoundManager::Instance();
  EXPECT_FALSE(sm->IsEnabled(SoundType::BGM));
  EXPECT_FALSE(FindObjectOfType<SettingsPanel>()->bgmToggle->isOn());
}
}  // namespace
