/*
 * Checks when scenes are loaded, replaced and unloaded in relation to the frame. The content is
 * written first, the engine is built on it, and Boot() loads the first scene of the build list.
 * Each scene holds one labelled Recorder, so the events and a search by name show which scenes are
 * present.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/core/Recorder.h"
#include "tests/support/TestContent.h"

namespace {
// Written before the engine starts: it reads the build's scene list at construction.
struct SceneContent : TestContent {
  SceneContent() {
    // Only scenes listed here can be loaded by name; Main comes first and is therefore the one
    // Boot() loads.
    Write("settings/build.json", R"({"scenes": ["Main", "Dialog"]})");
    Write("Scenes/Main.json", R"({"objects": [{"name": "M", "components": [{"type": "Recorder", "label": "M"}]}]})");
    Write("Scenes/Dialog.json", R"({"objects": [{"name": "D", "components": [{"type": "Recorder", "label": "D"}]}]})");
  }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    ComponentRegistry::Register<Recorder>("Recorder");
    Recorder::Events().clear();
  }
  std::vector<std::string> Take() {
    auto e = Recorder::Events();
    Recorder::Events().clear();
    return e;
  }
  // Must stay ahead of engine, whose constructor reads the files this member writes.
  SceneContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
};

TEST_F(SceneTest, BootLoadsFirstBuildSceneAndSingleLoadReplacesItAtEndOfFrame) {
  engine.Boot();
  EXPECT_EQ(Take(), (std::vector<std::string>{"M.Awake", "M.OnEnable"}));
  GameObject* keeper = MakeRecorder("P");
  Object::DontDestroyOnLoad(keeper);
  Take();

  SceneManager::LoadScene("Main");
  EXPECT_NE(GameObject::Find("M"), nullptr) << "single loads wait for the end of the frame";
  engine.RunFrame();
  auto ev = Take();
  ASSERT_GE(ev.size(), 4u);
  // The old scene goes before the new one wakes; the persistent object stays.
  std::vector<std::string> tail(ev.end() - 4, ev.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"M.OnDisable", "M.OnDestroy", "M.Awake", "M.OnEnable"}));
  // The persistent object P does not count as a scene of its own.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("P"), keeper);
  // The two are the new M and the kept P.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u) << "searches cover loaded scenes and the persistent objects";
}

// Logs on both sides of each wait, so the test can tell in which frame an operation finished. The
// log must outlive the routine.
Routine LoadAndUnload(std::vector<std::string>* log) {
  auto op = SceneManager::LoadSceneAsync("Dialog", LoadSceneMode::Additive);
  log->push_back(op->isDone ? "done at once" : "pending");
  co_await Wait(op);
  log->push_back(std::string("loaded ") + std::to_string(SceneManager::sceneCount()) +
                 (GameObject::Find("D") ? " with D" : " without D"));
  auto un = SceneManager::UnloadSceneAsync("Dialog");
  co_await Wait(un);
  log->push_back(std::string("unloaded ") + std::to_string(SceneManager::sceneCount()));
}

TEST_F(SceneTest, AdditiveLoadAndUnloadCompleteOverFrames) {
  engine.Boot();
  GameObject* host = MakeRecorder("H");
  std::vector<std::string> log;
  host->GetComponent<Recorder>()->StartRoutine(LoadAndUnload(&log));
  // StartRoutine has already run the routine to its first wait, where the load was still pending.
  EXPECT_EQ(log, (std::vector<std::string>{"pending"}));
  engine.RunFrame();  // load applied at end of frame
  EXPECT_EQ(log.size(), 1u);
  engine.RunFrame();  // routine sees it done
  EXPECT_EQ(log.back(), "loaded 2 with D");
  // Two frames are enough for the unload to be applied and for the routine to see it done.
  engine.RunFrames(2);
  EXPECT_EQ(log.back(), "unloaded 1");
  EXPECT_EQ(GameObject::Find("D"), nullptr);
}

// An unknown name is reported in the log and does not unload the current scene.
TEST_F(SceneTest, SceneMissingFromBuildIsLoggedAndLeavesScenesAlone) {
  engine.Boot();
  SceneManager::LoadScene("Nowhere");
  engine.RunFrame();
  EXPECT_TRUE(Log::Contains("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
  EXPECT_NE(GameObject::Find("M"), nullptr);
}
}  // namespace
