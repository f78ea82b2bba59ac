#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SettingsDialogManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/data/VeltaStorageManager.h"
#include "game/shell/BackButtonManager.h"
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
  SettingsDialogManager* dialog() const { return FindObjectOfType<SettingsDialogManager>(); }
  void TapOn(const Component* c, float along = 0.5f) {
    Vector3 corners[4];
    static_cast<RectTransform*>(c->transform())->GetWorldCorners(corners);
    Tap(corners[0].x + along * (corners[2].x - corners[0].x), 0.5f * (corners[0].y + corners[2].y));
  }
  void OpenFromTheGear() {
    Button* gear = Named<Button>("SettingsButton");
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->gameObject()->activeInHierarchy()) << "the gear shows on the title";
    Tap(485, 105);  // bottom right (screen points, y up)
    ASSERT_TRUE(WaitFor([&] { return dialog() != nullptr; }, 10)) << "the dialog's scene loaded";
    Frames(1);
    EXPECT_TRUE(DialogManager::IsShowing());
    EXPECT_FALSE(gear->gameObject()->activeSelf()) << "no second opening while it shows";
  }
  void PressEscape() {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = KeyCode::Escape;
    Push({e});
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

  ASSERT_NO_FATAL_FAILURE(OpenFromTheGear());
  auto* music = dialog()->bgmToggle.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isOn());
  TapOn(music);
  EXPECT_FALSE(music->isOn());
  Frames(30);  // the click and the dialog sound ring out
  EXPECT_EQ(Level(20), 0.0f) << "music off is silent at once";
  EXPECT_EQ(gm()->gameState(), GameState::Title) << "using the dialog does not start play";

  PressEscape();
  ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10)) << "the back key closes the dialog";
  Frames(2);
  EXPECT_FALSE(DialogManager::IsShowing());
  EXPECT_EQ(BackButtonManager::Instance()->actionCount(), 0u);
  EXPECT_TRUE(Named<Button>("SettingsButton")->gameObject()->activeSelf()) << "the gear is back";

  Launch();
  Listen();
  EXPECT_EQ(Level(30), 0.0f) << "still off after a relaunch";
  sm = SoundManager::Instance();
  EXPECT_FALSE(sm->IsEnabled(SoundType::BGM));
  ASSERT_NO_FATAL_FAILURE(OpenFromTheGear());
  EXPECT_FALSE(dialog()->bgmToggle->isOn()) << "the dialog shows the saved switch";
}

// A drag along a volume bar is heard at once but stored once, when the
// pointer lets go, not at every frame of the drag.
TEST_F(SoundSettingsTest, AVolumeDragIsStoredWhenThePointerLetsGo) {
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenFromTheGear());
  Slider* bar = dialog()->seSlider.Get();
  ASSERT_NE(bar, nullptr);
  Vector3 corners[4];
  static_cast<RectTransform*>(bar->transform())->GetWorldCorners(corners);
  const float y = 0.5f * (corners[0].y + corners[2].y);
  auto at = [&](float along) { return corners[0].x + along * (corners[2].x - corners[0].x); };
  const auto settings = dataDir / "Settings_Data.velta";
  auto stored = [&] {
    std::ifstream in(settings, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string before = stored();
  Push({Ev(InputEvent::Type::PointerMove, at(0.9f), y), Ev(InputEvent::Type::PointerDown, at(0.9f), y)});
  for (float along : {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f}) Push({Ev(InputEvent::Type::PointerMove, at(along), y)});
  Frames(8);
  EXPECT_NEAR(SoundManager::Instance()->GetVolume(SoundType::SE), 0.3f, 0.1f) << "heard during the drag";
  EXPECT_EQ(stored(), before) << "nothing stored while the pointer is held";
  Push({Ev(InputEvent::Type::PointerUp, at(0.3f), y)});
  Frames(2);
  EXPECT_NE(stored(), before);
  VeltaStorageManager::Reset();  // read the file, as the next launch would
  EXPECT_NEAR(VeltaStorageManager::Load<float>(VeltaStorageFilename::Settings_Data, "VolumeSE"), bar->value(), 1e-6f);
}

TEST_F(SoundSettingsTest, EffectsVolumeAndVibrationAreSavedAndTheOkButtonCloses) {
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenFromTheGear());
  SettingsDialogManager* d = dialog();
  ASSERT_NE(d->seSlider.Get(), nullptr);
  ASSERT_NE(d->vibrationToggle.Get(), nullptr);
  EXPECT_FLOAT_EQ(d->seSlider->value(), 1.0f);
  EXPECT_TRUE(d->vibrationToggle->isOn());
  TapOn(d->seSlider.Get(), 0.25f);
  const float chosen = d->seSlider->value();
  EXPECT_NEAR(chosen, 0.25f, 0.1f) << "a press a quarter along the bar";
  EXPECT_FLOAT_EQ(SoundManager::Instance()->GetVolume(SoundType::SE), chosen) << "in effect at once";
  TapOn(d->vibrationToggle.Get());
  EXPECT_FALSE(VibrationManager::Instance()->IsEnable());

  Button* ok = Named<Button>("CloseButton");
  ASSERT_NE(ok, nullptr);
  TapOn(ok);
  ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10)) << "OK closes the dialog";
  Frames(2);
  EXPECT_EQ(BackButtonManager::Instance()->actionCount(), 0u) << "through the back stack";
  PressEscape();
  Frames(3);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(gm()->gameState(), GameState::Title) << "a back key with nothing open does nothing";

  Launch();
  EXPECT_FLOAT_EQ(SoundManager::Instance()->GetVolume(SoundType::SE), chosen);
  EXPECT_FALSE(VibrationManager::Instance()->IsEnable());
  ASSERT_NO_FATAL_FAILURE(OpenFromTheGear());
  EXPECT_FLOAT_EQ(dialog()->seSlider->value(), chosen);
  EXPECT_FALSE(dialog()->vibrationToggle->isOn());
  EXPECT_TRUE(dialog()->bgmToggle->isOn()) << "what was not touched keeps its default";
}
}  // namespace
