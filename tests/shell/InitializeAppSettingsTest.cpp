/*
 * Starts a complete engine on a small temporary content folder and checks what the installed
 * start-up hook does during Boot. The hook copies a template into the persistent scene, sets the
 * frame rate to 60 and turns multi-touch off, all before the first scene is loaded. A probe
 * component placed in that scene records what exists when it wakes, which is how the order is
 * proved. Two tests give the hook a missing or broken template and expect a log entry and an
 * otherwise normal start.
 */
#include "game/shell/InitializeAppSettings.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestContent.h"

// Sits in the first scene and notes what it sees at its creation.
class StartupProbe : public Behaviour {
 public:
  // Function-local statics keep the result after the probe and its scene are gone. They also carry
  // over between tests, so the fixture resets them.
  static bool& SawPersistentObject() {
    static bool b = false;
    return b;
  }
  static int& SawFrameRate() {
    static int n = 0;
    return n;
  }
  void Awake() override {
    // The suffix marks an instantiated copy, so the template itself would not satisfy this lookup.
    SawPersistentObject() = GameObject::Find("DontDestroyObject(Clone)") != nullptr;
    SawFrameRate() = Time::targetFrameRate();
  }
};

// Puts two fingers down on the first frame.
class TwoFingers : public InputSource {
 public:
  void Poll(const InputPollTime& now, std::vector<InputEvent>& out) override {
    // Sends nothing after frame 1, not even a release, so both fingers count as still down.
    if (now.frame != 1) return;
    for (int finger = 0; finger < 2; ++finger) {
      InputEvent e;
      e.type = InputEvent::Type::TouchDown;
      // The finger index travels in the button field; the two positions are x 10 and x 110.
      e.button = finger;
      e.position = Vector2(10.0f + 100.0f * finger, 20.0f);
      out.push_back(e);
    }
  }
};

// Stands in for an app-wide manager carried by the persistent object.
class CarriedManager : public Behaviour {};

namespace {

GameObject* PersistentRoot(const Engine& e) {
  auto roots = e.persistentScene()->GetRootGameObjects();
  // Null for none as well as for several, so one null check in a test also catches a second
  // persistent object.
  return roots.size() == 1 ? roots[0] : nullptr;
}

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    content.Write("settings/build.json", R"({"scenes": ["First", "Next"]})");
    content.Write("Scenes/First.json", R"({"objects": [{"name": "Probe", "components": [{"type": "StartupProbe"}]}]})");
    content.Write("Scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
    // The types must be known before Boot, which builds the probe from First.json by its
    // registered name.
    ComponentRegistry::Register<StartupProbe>("StartupProbe");
    ComponentRegistry::Register<CarriedManager>("CarriedManager");
    // Reset to values that the tests do not expect, so a probe that never woke cannot pass for a
    // good result.
    StartupProbe::SawPersistentObject() = false;
    StartupProbe::SawFrameRate() = 0;
  }
  // Belongs to the fixture and therefore outlives the engine that each test creates locally.
  TestContent content;
};

TEST_F(StartupTest, RunsBeforeTheFirstSceneAndThePersistentObjectSurvivesSingleLoads) {
  content.Write("DontDestroyObject.json", R"({"name": "DontDestroyObject",
    "components": [{"type": "CarriedManager"}],
    "children": [{"name": "Child", "components": [{"type": "CarriedManager"}]}]})");
  Engine e{EngineOptions{content.root(), nullptr}};
  // Must come before Boot, since the hook does its work there and the first scene loads in the
  // same call.
  InitializeAppSettings::Install(e);
  e.Boot();
  EXPECT_TRUE(StartupProbe::SawPersistentObject()) << "made before the first scene loads";
  EXPECT_EQ(StartupProbe::SawFrameRate(), 60);
  GameObject* root = PersistentRoot(e);
  ASSERT_NE(root, nullptr);
  // A Ref turns false once its object is destroyed, which the checks after each load rely on; a
  // plain pointer would not show it.
  const Ref<CarriedManager> manager = root->GetComponent<CarriedManager>();
  const Ref<CarriedManager> childManager = root->children().at(0)->GetComponent<CarriedManager>();
  ASSERT_TRUE(manager && childManager);
  EXPECT_TRUE(manager->isActiveAndEnabled()) << "the copy is live, unlike the template";

  // Each load replaces a different scene, and coming back to First shows that loading it again
  // does not run the hook again.
  for (const char* scene : {"Next", "First", "Next"}) {
    SceneManager::LoadScene(scene, LoadSceneMode::Single);
    e.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), scene);
    EXPECT_TRUE(manager) << scene;
    EXPECT_TRUE(childManager) << scene;
  }
  // One on the root and one on its child; a second copy of the template would make it four.
  EXPECT_EQ(e.FindObjectsOfType<CarriedManager>().size(), 2u) << "one persistent object, made once";
}

TEST_F(StartupTest, MissingTemplateIsReportedAndStartUpGoesOn) {
  Engine e{EngineOptions{content.root(), nullptr}};
  // Clears earlier entries so that only this start can supply the expected message.
  Log::Clear();
  InitializeAppSettings::Install(e);
  e.Boot();
  EXPECT_TRUE(Log::Contains("InitializeAppSettings: no persistent object, template 'DontDestroyObject' did not load"));
  EXPECT_EQ(e.persistentScene()->rootCount(), 0);
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First") << "the first scene still loads";
}

TEST_F(StartupTest, BrokenTemplateIsReportedAndStartUpGoesOn) {
  // The component type is not registered. The whole template is refused, so no object is left
  // behind without its component.
  content.Write("DontDestroyObject.json", R"({"name": "DontDestroyObject", "components": [{"type": "NoSuchType"}]})");
  Engine e{EngineOptions{content.root(), nullptr}};
  Log::Clear();
  InitializeAppSettings::Install(e);
  e.Boot();
  EXPECT_TRUE(Log::Contains("InitializeAppSettings: no persistent object, template 'DontDestroyObject' did not load"));
  EXPECT_EQ(e.persistentScene()->rootCount(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
}

TEST_F(StartupTest, OnlyOneTouchIsReportedFromTheStart) {
  content.Write("DontDestroyObject.json", R"({"name": "DontDestroyObject"})");
  Engine e{EngineOptions{content.root(), nullptr}};
  e.AddSystem<InputSystem>(std::make_unique<TwoFingers>());
  // Proves the setting was on before Boot, so that finding it off afterwards is the work of the
  // hook.
  ASSERT_TRUE(Input::multiTouchEnabled()) << "the input system starts with multi-touch on";
  InitializeAppSettings::Install(e);
  e.Boot();
  EXPECT_FALSE(Input::multiTouchEnabled());
  // The frame in which the source sends both touches.
  e.RunFrame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the first finger down";
  // Index 1 lies past the single reported touch; a fingerId of 1 here would mean the second finger
  // had got through.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a zero touch for the second";
}

TEST_F(StartupTest, HookRunsOncePerLaunch) {
  content.Write("DontDestroyObject.json", R"({"name": "DontDestroyObject"})");
  Engine e{EngineOptions{content.root(), nullptr}};
  InitializeAppSettings::Install(e);
  e.Boot();
  // A second run of the hook would leave two roots in the persistent scene.
  e.Boot();
  e.RunFrames(3);
  EXPECT_EQ(e.persistentScene()->rootCount(), 1);
}

}  // namespace
