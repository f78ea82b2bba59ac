/*
 * Drives scene loads and unloads through a TransitionManager in a booted engine and compares its
 * list of loaded scenes with the root objects really present. Requests complete over later frames,
 * so the tests run a few frames between asking and checking. Exists and loadedSceneList show the
 * manager's record, while Copies shows what the engine holds.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/shell/ShellModule.h"
#include "game/shell/TransitionManager.h"
#include "tests/support/TestContent.h"

namespace {
struct DialogContent : TestContent {
  // Gives each scene one root object named after it, such as SkinListDialogRoot, so that loaded
  // copies of a scene can be counted by name.
  DialogContent() {
    Write("settings/build.json", R"({"scenes": ["Main", "SkinListDialog", "SettingsDialog", "DebugOption"]})");
    for (const char* s : {"Main", "SkinListDialog", "SettingsDialog", "DebugOption"})
      Write(std::string("Scenes/") + s + ".json", std::string(R"({"objects": [{"name": ")") + s + R"(Root"}]})");
  }
};

class TransitionManagerTest : public ::testing::Test {
 protected:
  TransitionManagerTest() {
    RegisterShellComponents();
    engine.Boot();
    GameObject* host = GameObject::Create("Managers");
    manager = host->AddComponent<TransitionManager>();
    // The single load of Main replaces the current scene; without this the manager under test
    // would go with it.
    Object::DontDestroyOnLoad(host);
  }
  int Copies(const std::string& rootName) {
    int n = 0;
    engine.ForEachObject([&](GameObject* g) { n += g->name() == rootName; }, true);
    return n;
  }
  // Must stay declared before engine: members are built in declaration order and engine's
  // initializer reads content.root(). Destruction runs the other way, so the content outlives the
  // engine.
  DialogContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  TransitionManager* manager = nullptr;
};

TEST_F(TransitionManagerTest, AdditiveLoadIsRecordedOnlyOnceLoadedAndUnloadRemovesIt) {
  manager->LoadSceneAdditive(GameScenes::SkinListDialog, SceneType::Default);
  EXPECT_FALSE(manager->Exists(GameScenes::SkinListDialog)) << "recorded only after the load completed";
  engine.RunFrames(2);
  EXPECT_TRUE(manager->Exists(GameScenes::SkinListDialog));
  EXPECT_EQ(Copies("SkinListDialogRoot"), 1);

  bool called = false, entryGoneWhenCalled = false;
  // The callback writes to locals by reference, so the unload has to finish inside this test,
  // which the frames run below see to.
  manager->UnloadScene(GameScenes::SkinListDialog, [&] {
    called = true;
    entryGoneWhenCalled = !manager->Exists(GameScenes::SkinListDialog);
  });
  engine.RunFrames(2);
  EXPECT_TRUE(called);
  EXPECT_TRUE(entryGoneWhenCalled) << "the callback runs after the entry is removed";
  EXPECT_EQ(Copies("SkinListDialogRoot"), 0);
}

TEST_F(TransitionManagerTest, TwoAdditiveLoadsGiveTwoCopiesAndOneUnloadRemovesOne) {
  manager->LoadSceneAdditive(GameScenes::SkinListDialog, SceneType::Default);
  manager->LoadSceneAdditive(GameScenes::SkinListDialog, SceneType::Default);
  engine.RunFrames(2);
  EXPECT_EQ(manager->loadedSceneList().size(), 2u);
  EXPECT_EQ(Copies("SkinListDialogRoot"), 2);
  // The scene is named only by its enum value, which matches both entries; one call must take away
  // one entry and one copy, not both.
  manager->UnloadScene(GameScenes::SkinListDialog);
  engine.RunFrames(2);
  EXPECT_EQ(manager->loadedSceneList().size(), 1u);
  EXPECT_EQ(Copies("SkinListDialogRoot"), 1);
}

TEST_F(TransitionManagerTest, ResetUnloadsDefaultScenesNewestFirstAndKeepsManualOnes) {
  manager->LoadSceneAdditive(GameScenes::SkinListDialog, SceneType::Default);
  manager->LoadSceneAdditive(GameScenes::SettingsDialog, SceneType::ManualUnloadOnly);
  manager->LoadSceneAdditive(GameScenes::DebugOption, SceneType::Default);
  engine.RunFrames(2);
  ASSERT_EQ(manager->loadedSceneList().size(), 3u);

  // Starting the routine already runs it far enough to drop both Default entries, before any frame
  // passes. The scene objects go in later frames, and the routine keeps running until then.
  RoutineHandle reset = manager->StartRoutine(manager->_ResetScene());
  ASSERT_EQ(manager->loadedSceneList().size(), 1u) << "entries are removed at once";
  EXPECT_EQ(manager->loadedSceneList()[0], std::make_pair(SceneType::ManualUnloadOnly, GameScenes::SettingsDialog));
  EXPECT_TRUE(engine.routines().IsRunning(reset));
  engine.RunFrames(3);
  EXPECT_FALSE(engine.routines().IsRunning(reset)) << "ends once both unloads completed";
  EXPECT_EQ(Copies("SkinListDialogRoot"), 0);
  EXPECT_EQ(Copies("DebugOptionRoot"), 0);
  EXPECT_EQ(Copies("SettingsDialogRoot"), 1);
}

TEST_F(TransitionManagerTest, SingleLoadIsNotRecordedAndUnknownUnloadStillCallsBack) {
  manager->LoadScene(GameScenes::Main);
  engine.RunFrames(2);
  EXPECT_FALSE(manager->Exists(GameScenes::Main));
  EXPECT_EQ(Copies("MainRoot"), 1);

  bool called = false;
  // This scene was never loaded. The callback must still run, or a caller that waits for it before
  // going on would hang.
  manager->UnloadScene(GameScenes::SkinDialog, [&] { called = true; });
  engine.RunFrames(2);
  EXPECT_TRUE(called);
  EXPECT_TRUE(Log::Contains("Unloading a scene that is not loaded"));
}
}  // namespace
