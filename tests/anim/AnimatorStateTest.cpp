/*
 * Checks the state machine over time: behaviour callbacks, saving and restoring, update modes,
 * disabling and cross-fades. Tracker instances write to one static log so that the order of
 * callbacks across states can be compared as a list. Save and Restore play the part of a component
 * that carries an animator's state across a deactivation, using just the public Animator calls.
 * Expected times are worked out from frames of 1/60 s, and a state's normalised time is seconds
 * played times speed divided by clip length.
 */
#include "engine/anim/AnimationSystem.h"
#include "tests/anim/AnimFixture.h"

namespace {
using Calls = std::vector<std::string>;

// Behaviour that logs its callbacks. The label from the JSON must equal the name of the state it
// sits on, because Add checks it against the info passed in. The log is shared by the instances,
// while updates belongs to one of them.
class Tracker : public StateMachineBehaviour {
 public:
  std::string label;
  int updates = 0;
  static Calls& Seen() {
    static Calls calls;
    return calls;
  }
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Add("Enter", s, layer); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int layer) override {
    ++updates;
    Add("Update", s, layer);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Add("Exit", s, layer); }
  template <class F>
  static void Fields(F& f) {
    f.Add("label", &Tracker::label);
  }

 private:
  // Entries look like "A.Enter@1"; a layer other than 0 adds " L1".
  void Add(const char* what, const AnimatorStateInfo& s, int layer) {
    EXPECT_TRUE(s.IsName(label)) << "callback of " << label << " got another state's info";
    Seen().push_back(label + "." + what + "@" + std::to_string(Time::frameCount()) + (layer ? " L1" : ""));
  }
};

// A fades to B over 0.1 s, which is 6 frames. Both clips loop, so neither state runs out during a
// test.
const char* kTracked = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}],
  "clips": {"C": {"length": 1, "loop": true}},
  "layers": [{"states": [
    {"name": "A", "clip": "C", "behaviours": [{"type": "Tracker", "label": "A"}],
     "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.1}]},
    {"name": "B", "clip": "C", "behaviours": [{"type": "Tracker", "label": "B"}]}]}]
})";

// Idle/Run on the base layer, Blink on a second one, and one parameter of
// each type: what a save-and-restore component captures and puts back.
const char* kResumable = R"({
  "parameters": [{"name": "Speed", "type": "Float", "default": 1}, {"name": "Lives", "type": "Int", "default": 3},
                 {"name": "Happy", "type": "Bool"}, {"name": "Jump", "type": "Trigger"}],
  "clips": {"Run": {"length": 2, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [2, 4]]}]},
            "Blink": {"length": 0.5, "loop": true, "curves": [{"property": "localScale.y", "keys": [[0, 1], [0.5, 0]]}]}},
  "layers": [{"states": [{"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Happy"}]}]},
                         {"name": "Run", "clip": "Run", "speedParameter": "Speed"}]},
             {"name": "Face", "states": [{"name": "Still"}, {"name": "Blink", "clip": "Blink"}]}]
})";

// floats, ints and bools run parallel to the animator's parameter list, with one entry in each per
// parameter. Index i therefore means the same parameter in the three lists, and the two that don't
// fit its type hold 0 or false.
struct SavedState {
  std::vector<std::pair<int, float>> layers;  // full-path hash, normalised time
  std::vector<float> floats;
  std::vector<int> ints;
  std::vector<bool> bools;
};

// Triggers are read through GetBool like flags, so one that is set but not yet used is saved as
// true.
SavedState Save(Animator* a) {
  SavedState s;
  for (int l = 0; l < a->layerCount(); ++l) {
    const auto info = a->GetCurrentAnimatorStateInfo(l);
    s.layers.emplace_back(info.fullPathHash, info.normalizedTime);
  }
  for (const auto& p : a->parameters()) {
    s.floats.push_back(p.type == AnimatorControllerParameterType::Float ? a->GetFloat(p.nameHash) : 0.0f);
    s.ints.push_back(p.type == AnimatorControllerParameterType::Int ? a->GetInteger(p.nameHash) : 0);
    const bool isFlag = p.type == AnimatorControllerParameterType::Bool || p.type == AnimatorControllerParameterType::Trigger;
    s.bools.push_back(isFlag && a->GetBool(p.nameHash));
  }
  return s;
}

// Matches layers and parameters by index, so it needs an animator running the same controller as
// the one saved. The default case takes both Bool and Trigger, setting a pending trigger through
// SetBool.
void Restore(Animator* a, const SavedState& s) {
  for (int l = 0; l < static_cast<int>(s.layers.size()); ++l) a->Play(s.layers[l].first, l, s.layers[l].second);
  for (size_t i = 0; i < a->parameters().size(); ++i) {
    const auto& p = a->parameters()[i];
    switch (p.type) {
      case AnimatorControllerParameterType::Float: a->SetFloat(p.nameHash, s.floats[i]); break;
      case AnimatorControllerParameterType::Int: a->SetInteger(p.nameHash, s.ints[i]); break;
      default: a->SetBool(p.nameHash, s.bools[i]); break;
    }
  }
}
}  // namespace

class AnimatorStateTest : public AnimTest {
 protected:
  // Tracker is registered before a test can parse kTracked, as an unknown behaviour type is a
  // document error. The log is static and outlives the fixture, so it is cleared for each test.
  void SetUp() override {
    StateMachineBehaviourRegistry::Register<Tracker>("Tracker");
    AnimTest::SetUp();
    Tracker::Seen().clear();
  }
};

// During the fade both states update, the old one first. B's Enter comes before A's update on
// frame 3, and on frame 9 A gets Exit in place of an update.
TEST_F(AnimatorStateTest, BehavioursSeeEnterUpdateAndExitInFrameOrder) {
  Make(kTracked);
  Frames(2);
  animator->SetTrigger("Go");
  Frames(1);  // frame 3: the 0.1 s fade (6 frames) starts
  Frames(6);  // frame 9: it ends
  EXPECT_EQ(Tracker::Seen(), (Calls{"A.Enter@1", "A.Update@1", "A.Update@2",                       //
                                    "B.Enter@3", "A.Update@3", "B.Update@3",                        //
                                    "A.Update@4", "B.Update@4", "A.Update@5", "B.Update@5",         //
                                    "A.Update@6", "B.Update@6", "A.Update@7", "B.Update@7",         //
                                    "A.Update@8", "B.Update@8", "A.Exit@9", "B.Update@9"}));
  Tracker::Seen().clear();
  animator->Play("A");
  EXPECT_TRUE(Tracker::Seen().empty()) << "callbacks run inside the update, not inside Play";
  Frames(1);
  EXPECT_EQ(Tracker::Seen(), (Calls{"B.Exit@10", "A.Enter@10", "A.Update@10"}));
}

// Two animators run the same document and just one gets the trigger. A updates on frames 1 to 5 in
// both, as the fade is still running, while B in the first animator enters on frame 4 and updates
// on frames 4 and 5. Shared instances would mix these counts.
TEST_F(AnimatorStateTest, EachAnimatorHasItsOwnBehaviourInstances) {
  Make(kTracked, "One");
  Animator* one = animator;
  Make(kTracked, "Two");
  Frames(3);
  one->SetTrigger("Go");
  Frames(2);
  Tracker* a1 = one->GetBehaviour<Tracker>();
  Tracker* a2 = animator->GetBehaviour<Tracker>();
  ASSERT_NE(a1, nullptr);
  ASSERT_NE(a1, a2);
  EXPECT_EQ(a1->label, "A");
  EXPECT_EQ(a1->updates, 5);
  EXPECT_EQ(a2->updates, 5);
  ASSERT_EQ(one->GetBehaviours<Tracker>().size(), 2u);
  EXPECT_EQ(one->GetBehaviours<Tracker>()[1]->updates, 2) << "B updated during the fade";
  EXPECT_EQ(animator->GetBehaviours<Tracker>()[1]->updates, 0);
}

TEST_F(AnimatorStateTest, SavedStatesAndParametersAreRestoredAfterDeactivation) {
  GameObject* go = Make(kResumable);
  animator->SetBool("Happy", true);
  animator->Play("Blink", 1);
  // This frame takes the Happy transition and leaves Run at time 0, so the 99 frames below are the
  // whole of its playing time.
  Frames(1);
  animator->SetFloat("Speed", 0.5f);
  animator->SetInteger("Lives", 1);
  // No transition in kResumable uses Jump, so the trigger is still set when Save reads it 99
  // frames later.
  animator->SetTrigger("Jump");
  Frames(99);
  const SavedState saved = Save(animator);
  ASSERT_EQ(saved.layers.size(), 2u);
  EXPECT_EQ(saved.layers[0].first, Animator::StringToHash("Base Layer.Run"));
  EXPECT_EQ(saved.layers[1].first, Animator::StringToHash("Face.Blink"));
  const float runTime = saved.layers[0].second;
  // 99 / 60 = 1.65 s at speed 0.5 over a 2 s clip gives 0.4125.
  EXPECT_NEAR(runTime, 99 / 60.0f * 0.5f / 2.0f, 1e-4f);
  const float x = go->transform()->localPosition().x;
  const float y = go->transform()->localScale().y;

  // Reactivating puts the layers back in their first states and the parameters at their defaults,
  // so what is found after Restore can't be left over from before.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(Info(0).IsName("Idle")) << "a deactivated animator starts over";
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Still"));
  EXPECT_FALSE(animator->GetBool("Happy"));
  EXPECT_EQ(animator->GetInteger("Lives"), 3);
  EXPECT_FALSE(animator->GetBool("Jump"));

  animator->Play(0, 0, 0.0f);  // what a restore before any save asks for
  EXPECT_TRUE(Log::Contains("Animator on 'Cat': Play found no state with id 0"));
  EXPECT_TRUE(Info(0).IsName("Idle"));

  // No frame runs between Restore and the position checks, so the pose has to be applied by the
  // restoring calls themselves.
  go->transform()->SetLocalPosition({-5, 0, 0});  // somewhere the restored pose must move it from
  go->transform()->SetLocalScale({1, 7, 1});
  Restore(animator, saved);
  EXPECT_TRUE(Info(0).IsName("Run"));
  EXPECT_FLOAT_EQ(Info(0).normalizedTime, runTime);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, saved.layers[1].second);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  EXPECT_EQ(animator->GetInteger("Lives"), 1);
  EXPECT_TRUE(animator->GetBool("Happy"));
  EXPECT_TRUE(animator->GetBool("Jump"));
  EXPECT_NEAR(go->transform()->localPosition().x, x, 1e-4f) << "the restored pose shows at once";
  EXPECT_NEAR(go->transform()->localScale().y, y, 1e-4f);

  Frames(1);
  EXPECT_NEAR(Info(0).normalizedTime, runTime + (1 / 60.0f) * 0.5f / 2.0f, 1e-5f) << "and runs on from there";
}

TEST_F(AnimatorStateTest, UpdateModeChoosesScaledOrUnscaledTime) {
  struct Case {
    AnimatorUpdateMode mode;
    float timeScale;
    float expected;  // normalised time of a 1 s clip after 30 frames
  };
  // 30 frames are 0.5 s, so Normal gives 0.5 times the time scale, and UnscaledTime gives 0.5 at
  // scale 0 and at scale 2 alike.
  const Case cases[] = {{AnimatorUpdateMode::Normal, 1.0f, 0.5f},
                        {AnimatorUpdateMode::Normal, 0.5f, 0.25f},
                        {AnimatorUpdateMode::Normal, 0.0f, 0.0f},
                        {AnimatorUpdateMode::UnscaledTime, 0.0f, 0.5f},
                        {AnimatorUpdateMode::UnscaledTime, 2.0f, 0.5f}};
  const char* doc = R"({"clips": {"C": {"length": 1, "loop": true}}, "layers": [{"states": [{"name": "S", "clip": "C"}]}]})";
  for (const auto& c : cases) {
    Time::SetTimeScale(c.timeScale);
    Make(doc);
    animator->SetUpdateMode(c.mode);
    Frames(30);
    EXPECT_NEAR(Info().normalizedTime, c.expected, 1e-4f) << "time scale " << c.timeScale;
    Object::Destroy(animator->gameObject());
  }
  // The time scale is set through a static call and not on this fixture's engine object, so it is
  // put back to 1 when the loop is done.
  Time::SetTimeScale(1.0f);
}

// The clip moves x by 1 per second: 12 frames give 0.2, and 6 more after re-enabling give 0.3 if
// the state was kept or 0.1 if it started over. N goes back to 0 in the second case, as the
// document gives it no default. While disabled, the pose stays where it was in both cases.
TEST_F(AnimatorStateTest, ADisabledAnimatorStandsStill) {
  const char* doc = R"({"parameters": [{"name": "N", "type": "Int"}],
    "clips": {"C": {"length": 1, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]}},
    "layers": [{"states": [{"name": "S", "clip": "C"}]}]})";
  for (bool keep : {false, true}) {
    GameObject* go = Make(doc);
    animator->keepAnimatorStateOnDisable = keep;
    animator->SetInteger("N", 5);
    Frames(12);
    const float x = go->transform()->localPosition().x;
    ASSERT_NEAR(x, 0.2f, 1e-4f);
    animator->SetEnabled(false);
    Frames(20);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, x) << "keep " << keep;
    EXPECT_EQ(engine.GetSystem<AnimationSystem>()->animatorCount(), 0u);
    animator->SetEnabled(true);
    EXPECT_NEAR(Info().normalizedTime, keep ? 0.2f : 0.0f, 1e-4f) << "keep " << keep;
    EXPECT_EQ(animator->GetInteger("N"), keep ? 5 : 0);
    Frames(6);
    EXPECT_NEAR(go->transform()->localPosition().x, keep ? 0.3f : 0.1f, 1e-4f) << "keep " << keep;
    // The next pass expects an animatorCount() of 0 after disabling its own animator, which this
    // one would spoil if it were still there and enabled.
    Object::DestroyImmediate(go);
  }
}

// Each clip has a single key, so it holds -1 or 1 throughout and x shows the blend weight alone.
// The 0.5 s fade takes 30 frames: after 15 the weights are equal and -0.5 + 0.5 = 0, and after 30
// just Right is left. The transition counts as running as soon as the call returns, before a frame
// has passed.
TEST_F(AnimatorStateTest, CrossFadeBlendsFromWhereTheStateIs) {
  GameObject* go = Make(R"({
    "clips": {"Left": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, -1]]}]},
              "Right": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 1]]}]}},
    "layers": [{"states": [{"name": "Left", "clip": "Left"}, {"name": "Right", "clip": "Right"}]}]})");
  Frames(2);
  animator->CrossFadeInFixedTime("Right", 0.5f);
  EXPECT_TRUE(animator->IsInTransition(0));
  Frames(15);
  EXPECT_NEAR(go->transform()->localPosition().x, 0.0f, 1e-4f);
  Frames(15);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.0f);
}
