/*
 * Checks when animation events fire and what happens when an event changes the animator that is
 * firing it. Clips come from OneState, the engine is stepped by whole frames of 1/60 s, and the
 * probe's log is compared with the expected calls. Where an event disables, destroys or redirects
 * its own object, a second event at the same time shows whether firing stopped.
 */
#include "tests/anim/AnimFixture.h"

namespace {
using Calls = std::vector<std::string>;

// Ends the object's part in the update the way scene data can from a keyframe.
class Saboteur : public Behaviour {
 public:
  void DisableObject() { gameObject()->SetActive(false); }
  void DestroyObject() { Object::Destroy(gameObject()); }
  void JumpTo(std::string state) { GetComponent<Animator>()->Play(state); }
  template <class F>
  static void Fields(F& f) {
    f.Method("DisableObject", &Saboteur::DisableObject);
    f.Method("DestroyObject", &Saboteur::DestroyObject);
    f.Method("JumpTo", &Saboteur::JumpTo);
  }
};

// The text in more is spliced in right after the first state, so it must start with a comma to add
// another one, as in the JumpTo test.
std::string OneState(const std::string& events, bool loop = true, const std::string& more = "") {
  return R"({"clips": {"C": {"length": 1, "loop": )" + std::string(loop ? "true" : "false") + R"(, "events": )" +
         events + R"(}},
    "layers": [{"states": [{"name": "S", "clip": "C"})" +
         more + "]}]}";
}
}  // namespace

class AnimationEventTest : public AnimTest {
 protected:
  // The base SetUp runs first, then Saboteur is added so that events can reach its methods by
  // name.
  void SetUp() override {
    AnimTest::SetUp();
    ComponentRegistry::Register<Saboteur>("Saboteur");
  }
};

// At 60 frames a second, 0.25 s falls on frame 15 and 0.5 s on frame 30, where two events keep
// their listed order. Frame 60 is both the end of one loop and the start of the next, so OnFlag at
// time 1 and OnPing at time 0 share it. 14 + 61 frames end on frame 75, the second OnInt.
TEST_F(AnimationEventTest, EventsCallMethodsWithTheirArgumentOnTheFrameTheirTimePasses) {
  Make(OneState(R"([
      {"time": 0, "function": "OnPing"},
      {"time": 0.25, "function": "OnInt", "int": 7},
      {"time": 0.5, "function": "OnText", "string": "Se/step"},
      {"time": 0.5, "function": "OnRecord", "string": "Vo/meow", "int": 3, "float": 0.5},
      {"time": 0.75, "function": "OnFloat", "float": 0.25},
      {"time": 1, "function": "OnFlag", "int": 1}])"));
  Frames(14);
  EXPECT_EQ(probe->calls, (Calls{"OnPing @1"})) << "an event at the start fires when the state starts";
  Frames(61);
  EXPECT_EQ(probe->calls, (Calls{"OnPing @1", "OnInt 7 @15", "OnText Se/step @30", "OnRecord Vo/meow 3 0.500000 @30",
                                 "OnFloat 0.250000 @45", "OnFlag true @60", "OnPing @60", "OnInt 7 @75"}))
      << "each loop fires each event once, in time order";
}

TEST_F(AnimationEventTest, DisabledComponentsAreSkippedAndUnreceivedEventsAreErrors) {
  // The events fall on frames 6 and 12, so the 12 frames below just reach the one without a
  // receiver.
  GameObject* go = Make(OneState(R"([{"time": 0.1, "function": "OnPing"}, {"time": 0.2, "function": "Nobody"}])"));
  Probe* off = go->AddComponent<Probe>();
  off->SetEnabled(false);
  Frames(12);
  EXPECT_EQ(probe->calls, (Calls{"OnPing @6"}));
  EXPECT_TRUE(off->calls.empty());
  EXPECT_TRUE(Log::Contains("animation event 'Nobody' on 'Cat' has no receiver"));
}

TEST_F(AnimationEventTest, AnEventOnTheAnimatorItselfSetsATrigger) {
  // Animator registers SetTrigger as a method, so a clip can drive its own machine.
  Make(R"({"parameters": [{"name": "Next", "type": "Trigger"}],
    "clips": {"C": {"length": 1, "events": [{"time": 0.5, "function": "SetTrigger", "string": "Next"}]}},
    "layers": [{"states": [{"name": "S", "clip": "C", "transitions": [{"to": "T", "conditions": [{"parameter": "Next"}]}]},
                           {"name": "T"}]}]})");
  // 30 frames are exactly 0.5 s, so the event and the transition it triggers must both happen in
  // the last of them.
  Frames(30);
  EXPECT_TRUE(Info().IsName("T")) << "the trigger set by the event is seen by the same update";
}

TEST_F(AnimationEventTest, EventThatDeactivatesTheObjectStopsTheUpdateAndResetsTheState) {
  // Both events share time 0.5, so OnPing would fire in the same update if the first didn't end
  // it.
  GameObject* go = Make(OneState(R"([{"time": 0.5, "function": "DisableObject"}, {"time": 0.5, "function": "OnPing"}])"));
  go->AddComponent<Saboteur>();
  Frames(30);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(probe->calls.empty()) << "events after the one that stopped the animator do not fire";
  // The object stays inactive for these frames, and the check below still finds time 0 after it is
  // reactivated.
  Frames(10);
  go->SetActive(true);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f) << "back at the start, as after any deactivation";
}

TEST_F(AnimationEventTest, EventThatDestroysTheObjectEndsCleanly) {
  Ref<GameObject> go = Make(OneState(R"([{"time": 0.5, "function": "DestroyObject"}, {"time": 0.5, "function": "OnPing"}])"));
  go->AddComponent<Saboteur>();
  // The Ref can be tested after the object is gone, which the raw probe pointer can't.
  Ref<Probe> p = probe;
  Frames(30);
  EXPECT_FALSE(go);
  // Two more frames run the engine without the destroyed object before the component's Ref is
  // checked.
  Frames(2);
  EXPECT_FALSE(p);
}

TEST_F(AnimationEventTest, EventThatPlaysAnotherStateStopsTheRestOfItsClip) {
  Make(OneState(R"([{"time": 0.5, "function": "JumpTo", "string": "Other"}, {"time": 0.5, "function": "OnPing"}])", true,
                R"(, {"name": "Other"})"));
  probe->gameObject()->AddComponent<Saboteur>();
  Frames(30);
  EXPECT_TRUE(Info().IsName("Other"));
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimationEventTest, PlayingBackwardsFiresEventsInReverse) {
  Make(OneState(R"([{"time": 0.25, "function": "OnInt", "int": 1}, {"time": 0.5, "function": "OnInt", "int": 2}])"));
  // Starting at 0.75 with speed -1, frame 15 is at 0.75 - 0.25 = 0.5 and frame 30 at 0.25. After
  // 60 frames the time is -0.25, three quarters into the previous loop, so the event at 0.5 isn't
  // due again.
  animator->Play("S", 0, 0.75f);
  animator->SetSpeed(-1.0f);
  Frames(20);  // 0.75 -> 0.42: past 0.5 on frame 15
  EXPECT_EQ(probe->calls, (Calls{"OnInt 2 @15"}));
  Frames(40);  // -> -0.25: past 0.25 on frame 30, then into the loop before
  EXPECT_EQ(probe->calls, (Calls{"OnInt 2 @15", "OnInt 1 @30"}));
  EXPECT_NEAR(Info().normalizedTime, -0.25f, 1e-4f);
}

TEST_F(AnimationEventTest, AHugeStepFiresABoundedNumberOfLoops) {
  Make(R"({"clips": {"C": {"length": 0.01, "loop": true, "events": [{"time": 0.005, "function": "OnPing"}]}},
           "layers": [{"states": [{"name": "S", "clip": "C"}]}]})");
  // Calls the animator directly with one 1000 s step, as engine frames would split it up. The
  // checks fix just the bounds, at least one call and at most 65, not which loops they come from.
  animator->Advance(1000.0f);  // 100000 loops
  EXPECT_GT(probe->calls.size(), 0u);
  EXPECT_LE(probe->calls.size(), 65u);
}
