/*
 * Breaks the data folder under a running game, clears a stage, and follows the save note on the
 * title until a later save succeeds.
 */
#include <fstream>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/game/GameFixture.h"

namespace {
// Returns null if the holder or its label is missing. It is looked up afresh each time because the
// title is loaded anew.
GameObject* Note() {
  GameObject* holder = GameObject::Find("Canvas/SafeArea/SaveNote");
  Transform* label = holder ? holder->transform()->Find("Label") : nullptr;
  return label ? label->gameObject() : nullptr;
}

// A clear that cannot be stored is not lost in silence: the next stage's
// title says so until a later save goes through.
TEST_F(GameFixture, AClearThatCouldNotBeSavedShowsANoteUntilASaveGoesThrough) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NE(Note(), nullptr);
  EXPECT_FALSE(Note()->activeSelf());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  // A plain file now stands at the folder's path, so nothing can be created beneath it.
  std::filesystem::remove_all(dataDir);
  std::ofstream(dataDir) << "not a folder";
  gm()->OnNextStage();
  ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title; }, 60));
  Frames(2);
  ASSERT_NE(Note(), nullptr);
  EXPECT_TRUE(Note()->activeSelf());
  if (const char* shots = std::getenv("PATHPAW_TEST_SHOTS")) {
    Frames(90);  // past the fade
    host->RequestScreenshot(std::filesystem::path(shots) / "save-failed-note.png");
    Frames(1);
  }

  std::filesystem::remove(dataDir);
  std::filesystem::create_directories(dataDir);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  gm()->OnNextStage();
  ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title; }, 60));
  Frames(2);
  EXPECT_FALSE(Note()->activeSelf());
  // Both clears count: the unsaved one took the record from 1 to 2 in memory, the second to 3.
  EXPECT_EQ(GameDataManager::GameData().stage, 3);
}
}  // namespace
