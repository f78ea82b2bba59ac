/*
 * Checks a base class that gives each manager type one static slot for its current instance.
 * Instance fills an empty slot by searching the active objects and logs an error when it finds
 * nothing, while ExistsInstance only answers. CheckInstance, called on waking, either claims the
 * slot or removes the component as a duplicate. Since the slot is static but the objects come and
 * go with scenes, most tests destroy or reload something and then look at who holds the slot.
 */
#include "game/shell/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestContent.h"

// Managers live in the global namespace, so their names in the log are bare.

// Runs the duplicate check first thing at creation.
class CheckingManager : public SingletonBehaviour<CheckingManager> {
 public:
  // Counts how many copies got past the check; static, so it has to be set back for each test.
  static int& CreationWork() {
    static int n = 0;
    return n;
  }
  bool duplicate = false;
  void Awake() override {
    // Has to be the first step: a true result means this component has already been removed, so
    // Awake must return without doing its work.
    duplicate = CheckInstance();
    if (duplicate) return;
    ++CreationWork();
  }
};

// No check: every copy lives; Instance takes the first the search reports.
class PlainManager : public SingletonBehaviour<PlainManager> {};

// A bystander on the duplicate's object, there to show that only the duplicate component is
// removed.
class SideCar : public Behaviour {};

namespace {

// Counts errors of any text, which also catches messages a test did not expect.
size_t ErrorCount() {
  size_t n = 0;
  for (const auto& e : Log::Recent())
    if (e.level == LogLevel::Error) ++n;
  return n;
}

class SingletonTest : public ::testing::Test {
 protected:
  SingletonTest() {
    content.Write("settings/build.json", R"({"scenes": ["Pair", "Other", "Single"]})");
    content.Write("Scenes/Pair.json", R"({"objects": [
      {"name": "First", "components": [{"type": "CheckingManager"}]},
      {"name": "Second", "components": [{"type": "CheckingManager"}, {"type": "SideCar"}]}
    ]})");
    content.Write("Scenes/Single.json", R"({"objects": [
      {"name": "Copy", "components": [{"type": "CheckingManager"}, {"type": "PlainManager"}]}
    ]})");
    content.Write("Scenes/Other.json", R"({"objects": [{"name": "Nothing"}]})");
    // Created in the body because the scene files have to be written first; the pointer member
    // makes that possible.
    engine = std::make_unique<Engine>(EngineOptions{content.root(), nullptr});
    ComponentRegistry::Register<CheckingManager>("CheckingManager");
    ComponentRegistry::Register<PlainManager>("PlainManager");
    ComponentRegistry::Register<SideCar>("SideCar");
    CheckingManager::CreationWork() = 0;
    // Comes last so that nothing logged during set-up enters the counts.
    Log::Clear();
  }

  TestContent content;
  std::unique_ptr<Engine> engine;
};

TEST_F(SingletonTest, MissingInstanceLogsEveryAccessExistsInstanceNever) {
  EXPECT_FALSE(PlainManager::ExistsInstance());
  EXPECT_FALSE(PlainManager::ExistsInstance());
  EXPECT_EQ(ErrorCount(), 0u) << "ExistsInstance never logs";

  EXPECT_EQ(PlainManager::Instance(), nullptr);
  // A failed lookup is not remembered: the second call searches and logs again.
  EXPECT_EQ(PlainManager::Instance(), nullptr);
  EXPECT_EQ(Log::Count("PlainManager is nothing."), 2u);
  EXPECT_EQ(ErrorCount(), 2u);
}

TEST_F(SingletonTest, LookupTakesTheFirstActiveComponentAndKeepsIt) {
  // Created first on purpose. If inactive objects were searched, this one would be found ahead of
  // A.
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  auto* inHidden = hidden->AddComponent<PlainManager>();
  auto* a = GameObject::Create("A")->AddComponent<PlainManager>();
  auto* b = GameObject::Create("B")->AddComponent<PlainManager>();
  EXPECT_EQ(PlainManager::Instance(), a) << "inactive objects are not searched";
  // From now on a new search would return this older component, so still getting A proves that the
  // slot was kept.
  hidden->SetActive(true);
  EXPECT_EQ(PlainManager::Instance(), a) << "a set slot is not searched again";
  EXPECT_TRUE(PlainManager::ExistsInstance());

  // The registered one goes: the next lookup takes the first live one again.
  Object::DestroyImmediate(a->gameObject());
  // Made before B, so it comes first in the search now that it is active and A is gone.
  EXPECT_EQ(PlainManager::Instance(), inHidden);
  Object::Destroy(inHidden);  // reads as gone at once, before the end of the frame
  EXPECT_EQ(PlainManager::Instance(), b);
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SingletonTest, DestroyingAnotherCopyLeavesTheSlotAlone) {
  auto* a = GameObject::Create("A")->AddComponent<PlainManager>();
  auto* b = GameObject::Create("B")->AddComponent<PlainManager>();
  ASSERT_EQ(PlainManager::Instance(), a);
  // With A's object inactive a fresh search would find nothing, so only an
  // untouched slot still gives A.
  a->gameObject()->SetActive(false);
  // Only the component that holds the slot may clear it when it goes; b never held it.
  Object::DestroyImmediate(b);
  EXPECT_EQ(PlainManager::Instance(), a);
  EXPECT_EQ(Log::Count("PlainManager is nothing."), 0u);
}

TEST_F(SingletonTest, TwoCopiesOfACheckingClassInOneScene) {
  ASSERT_NE(engine->LoadSceneNow("Pair", LoadSceneMode::Single), nullptr);
  GameObject* first = GameObject::Find("First");
  GameObject* second = GameObject::Find("Second");
  ASSERT_TRUE(first && second);
  // First wakes before Second, claims the slot and stays; the check in Second then finds it taken.
  EXPECT_NE(first->GetComponent<CheckingManager>(), nullptr);
  EXPECT_EQ(second->GetComponent<CheckingManager>(), nullptr) << "the duplicate is gone at once";
  EXPECT_EQ(CheckingManager::CreationWork(), 1) << "the duplicate skipped its creation work";
  engine->RunFrame();
  // Its carrier and the carrier's other components stay.
  ASSERT_TRUE(IsAlive(second));
  EXPECT_NE(second->GetComponent<SideCar>(), nullptr);
  EXPECT_EQ(second->components().size(), 2u) << "transform and side car";
  EXPECT_EQ(CheckingManager::Instance(), first->GetComponent<CheckingManager>());
  EXPECT_EQ(ErrorCount(), 0u) << "removed silently";
}

TEST_F(SingletonTest, PersistentCopySurvivesAndTheReloadedCopyRemovesItself) {
  GameObject* keeper = GameObject::Create("Keeper");
  // Wakes and claims the slot right here, which accounts for the single unit of creation work at
  // the end.
  auto* kept = keeper->AddComponent<CheckingManager>();
  Object::DontDestroyOnLoad(keeper);
  for (int reload = 0; reload < 3; ++reload) {
    SceneManager::LoadScene("Single");
    engine->RunFrame();
    // The object itself must still be found, because the duplicate check takes away the component
    // and not its carrier.
    GameObject* copy = GameObject::Find("Copy");
    ASSERT_NE(copy, nullptr) << reload;
    EXPECT_EQ(copy->GetComponent<CheckingManager>(), nullptr) << reload;
    EXPECT_EQ(CheckingManager::Instance(), kept) << reload;
  }
  // Still 1 after three loads: no reloaded copy got past the check.
  EXPECT_EQ(CheckingManager::CreationWork(), 1);
}

TEST_F(SingletonTest, ManagerInAnUnloadedSceneIsFoundAgainOrReportedMissing) {
  // A scene-placed manager follows its scene: gone with it, found again in the
  // next copy of the scene.
  SceneManager::LoadScene("Single");
  engine->RunFrame();
  PlainManager* first = PlainManager::Instance();
  ASSERT_NE(first, nullptr);
  // The id is kept because the pointer is of no use after the reload, and a new object might even
  // get the same address.
  const ObjectId firstId = first->GetInstanceID();
  SceneManager::LoadScene("Single");
  engine->RunFrame();
  PlainManager* second = PlainManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), firstId);
  EXPECT_EQ(Object::Resolve(firstId), nullptr) << "the first copy went with its scene";
  // Both components sit on the one Copy object. This also needs the first copy to have freed the
  // slot when its scene went, or the reloaded one would have removed itself as a duplicate.
  EXPECT_EQ(CheckingManager::Instance()->gameObject(), second->gameObject())
      << "with no persistent copy, the reloaded one registers";

  SceneManager::LoadScene("Other");
  engine->RunFrame();
  // Leaves only messages from the lookups below, made when neither manager exists any more.
  Log::Clear();
  EXPECT_EQ(PlainManager::Instance(), nullptr);
  EXPECT_TRUE(Log::Contains("PlainManager is nothing."));
  EXPECT_FALSE(CheckingManager::ExistsInstance());
  EXPECT_EQ(Log::Count("CheckingManager is nothing."), 0u);
}

}  // namespace
