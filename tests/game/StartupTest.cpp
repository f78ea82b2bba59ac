/*
 * Launches the game through the fixture, then reloads Main and checks that both managers in the
 * persistent scene are still the same objects.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "game/services/AdManager.h"
#include "game/shell/TransitionManager.h"
#include "tests/game/GameFixture.h"

namespace {
// The shipped persistent object carries the app-wide managers through reloads of Main.
TEST_F(GameFixture, ShippedPersistentObjectCarriesTheManagersAcrossReloads) {
  // Emptied first, so the loop at the end judges only what this launch and reload logged.
  Log::Clear();
  ASSERT_NO_FATAL_FAILURE(Launch());
  auto roots = host->engine().persistentScene()->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "DontDestroyObject(Clone)");
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_EQ(host->engine().assets().RefCount("DontDestroyObject", typeid(TemplateAsset)), 0)
      << "the template was released";
  // These pointers date from before the reload, which tells a surviving manager from one destroyed
  // and created again.
  TransitionManager* transitions = TransitionManager::Instance();
  AdManager* ads = AdManager::Instance();
  ASSERT_NE(transitions, nullptr);
  ASSERT_NE(ads, nullptr);
  transitions->LoadScene(GameScenes::Main);
  Frames(3);
  EXPECT_EQ(TransitionManager::Instance(), transitions);
  EXPECT_EQ(AdManager::Instance(), ads);
  for (const auto& entry : Log::Recent()) EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
}
}  // namespace
