/*
 * Pins down the order in which components receive their moments, by comparing the event list that
 * Recorder components fill with an exact expected list. Tests create recorders, run frames, and
 * call Take() between steps so each comparison covers only what happened since the last one.
 * Changes made in the middle of a frame are driven through a recorder's onUpdate callback.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/core/Recorder.h"

using Events = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  // The event list is static and outlives each test, so it must be emptied here.
  void SetUp() override {
    ComponentRegistry::Register<Recorder>("Recorder");
    Recorder::Events().clear();
  }
  Events Take() {
    Events e = Recorder::Events();
    Recorder::Events().clear();
    return e;
  }
  Engine engine;
};

// The first entry is made inside StartRoutine, the second when the routine resumes in the next
// frame.
Routine StepLogger(Recorder* r) {
  r->Add("routine0");
  co_await NextFrame();
  r->Add("routine1");
}

TEST_F(LifecycleTest, MomentsOfOneComponentFollowTheFrameOrder) {
  MakeRecorder("A");
  EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable"}));
  engine.RunFrame();  // 1/60 s: no physics step is due yet
  EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.LateUpdate"}));
  engine.RunFrame();  // accumulated 2/60 s holds one 0.02 s step
  EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  engine.SetPaused(true);
  engine.SetPaused(false);
  engine.Quit();
  EXPECT_EQ(Take(), (Events{"A.Pause", "A.Resume", "A.Quit"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDisabledAndDestroyedMidFrame) {
  GameObject* a = MakeRecorder("A");
  GameObject* c = MakeRecorder("C");
  GameObject* d = MakeRecorder("D");
  engine.RunFrame();
  Take();

  Recorder* ra = a->GetComponent<Recorder>();
  Ref<GameObject> dRef = d;
  // The callback captures the test's locals by reference and clears itself first, so it acts in
  // one frame only.
  ra->onUpdate = [&](Recorder* self) {
    self->onUpdate = nullptr;
    MakeRecorder("B");
    c->SetActive(false);
    Object::Destroy(d);
    EXPECT_FALSE(dRef) << "a destroyed object reads as empty at once";
    self->StartRoutine(StepLogger(self));
  };
  engine.RunFrame();
  // B wakes at once but gets no Start or LateUpdate in the frame that made it. C, deactivated, and
  // D, marked destroyed, miss their Update, though D's closing moments wait until after
  // LateUpdate.
  EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "C.FixedUpdate", "D.FixedUpdate",  //
                            "A.Update", "B.Awake", "B.OnEnable", "C.OnDisable", "A.routine0",
                            "A.LateUpdate",  //
                            "D.OnDisable", "D.OnDestroy"}));
  engine.RunFrame();
  // B's delayed Start comes ahead of the fixed step, and the routine resumes between Update and
  // LateUpdate.
  EXPECT_EQ(Take(), (Events{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.routine1",
                            "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivatedAndDisabledBehaviourDoesNotStart) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = MakeRecorder("K", parent->transform());
  EXPECT_TRUE(Take().empty()) << "no Awake under an inactive parent";
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (Events{"K.Awake", "K.OnEnable"}));
  child->GetComponent<Recorder>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Events{"K.OnDisable"}));
  engine.RunFrame();
  EXPECT_TRUE(Take().empty()) << "a disabled behaviour neither starts nor updates";
  child->GetComponent<Recorder>()->SetEnabled(true);
  engine.RunFrame();
  // Start was held back while the behaviour was disabled and runs in the first frame after
  // enabling.
  EXPECT_EQ(Take(), (Events{"K.OnEnable", "K.Start", "K.FixedUpdate", "K.Update", "K.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateInsideOwnUpdateIsSafe) {
  GameObject* a = MakeRecorder("A");
  MakeRecorder("B");
  engine.RunFrame();
  Take();
  // The component goes away while its own Update is on the stack. Recorder::Update calls a copy of
  // the callback and touches no member afterwards, which this depends on.
  a->GetComponent<Recorder>()->onUpdate = [](Recorder* self) { Object::DestroyImmediate(self->gameObject()); };
  engine.RunFrame();
  EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy", "B.Update",
                            "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestroyRunsDisableAndDestroyAtEndOfFrame) {
  MakeRecorder("A");
  engine.RunFrame();
  Take();
  Object::Destroy(GameObject::Find("A"));
  engine.RunFrame();
  // Destroyed between frames, A gets no further update, yet OnDisable and OnDestroy still wait for
  // RunFrame.
  EXPECT_EQ(Take(), (Events{"A.OnDisable", "A.OnDestroy"}));
}
