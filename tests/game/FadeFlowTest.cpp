/*
 * Times how long the screen takes to clear after launch and again after Main is reloaded, reading
 * the fade's state once per frame.
 */
#include "engine/core/SceneManager.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/FadeManager.h"
#include "game/shell/TransitionManager.h"
#include "tests/game/GameFixture.h"

namespace {
class FadeFlowTest : public GameFixture {
 protected:
  // Frames until the fade cover is gone; -1 if it never clears.
  int FramesUntilClear(FadeManager* fade, int max) {
    // The state is tested before a frame is run, so a cover that is already clear gives 0. Both
    // conditions are needed, since a fade at rest may still be opaque.
    for (int i = 0; i < max; ++i) {
      if (!fade->IsFading() && fade->fadeAlpha() == 0.0f) return i;
      Frames(1);
    }
    return -1;
  }
};

TEST_F(FadeFlowTest, ScreenOpensFromTheFadeColourAtLaunchAndAtEveryReloadOfMain) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  FadeManager* fade = FadeManager::Instance();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->gameObject()->scene(), SceneManager::GetSceneByName("Main")) << "reloaded with Main";
  EXPECT_TRUE(fade->IsFading());
  EXPECT_GT(fade->fadeAlpha(), 0.9f) << "covered while the title comes up";
  const int atLaunch = FramesUntilClear(fade, 120);
  EXPECT_GE(atLaunch, 25);
  EXPECT_LE(atLaunch, 34);
  EXPECT_NE(BackButtonManager::Instance(), nullptr) << "the back stack lives as long as dialogs can open";

  TransitionManager::Instance()->LoadScene(GameScenes::Main);
  // The old pointer is only compared, not followed. The second test rejects the null between the
  // two instances.
  ASSERT_TRUE(WaitFor([&] { return FadeManager::Instance() != fade && FadeManager::Instance(); }, 5));
  FadeManager* again = FadeManager::Instance();
  EXPECT_GT(again->fadeAlpha(), 0.9f);
  EXPECT_GE(FramesUntilClear(again, 120), 25);
}
}  // namespace
