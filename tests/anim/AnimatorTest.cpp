/*
 * Runs small JSON controller documents through an Animator frame by frame and checks the state it
 * reports and the values it writes to transforms and components. The usual path is that Make
 * builds an object from a document, parameters are set through the fixture's animator, Frames
 * advances the clock, and Info() or the scene objects are read back. A trigger set between two
 * calls changes the state only in the next Frames call, so the order of steps is part of each
 * expectation. Clip lengths and exit times are chosen to fall on whole 1/60 s frames, which lets
 * the checks pin a change to one exact frame.
 */
#include <cmath>

#include "tests/anim/AnimFixture.h"

namespace {
// Idle holds x at 0; "Walk" moves x from 0 to 1 over one looping second and
// y by a smooth bump; "Idle" brings it back.
const char* kWalker = R"({
  "parameters": [{"name": "Walk", "type": "Trigger"}, {"name": "Idle", "type": "Trigger"}],
  "clips": {
    "Idle": {"length": 1, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0]]}]},
    "Walk": {"length": 1, "loop": true, "curves": [
      {"property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
      {"property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]}
  },
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Walk", "conditions": [{"parameter": "Walk"}]}]},
    {"name": "Walk", "clip": "Walk", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Idle"}]}]}
  ]}]
})";
}  // namespace

// The check value has its top bit set, so as an int32_t it is negative (-873187034). Code that
// stores or compares these hashes has to keep them signed.
TEST_F(AnimTest, StringToHashIsCrc32AsSigned) {
  // The CRC-32 check value of "123456789" is 0xCBF43926.
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int32_t>(0xCBF43926u));
  EXPECT_EQ(Animator::StringToHash(""), 0);
  // There is no case folding before hashing, so names that differ only in case are different
  // names.
  EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
}

TEST_F(AnimTest, TriggerChangesStateAndCurvesAreSampledEachFrame) {
  GameObject* cat = Make(kWalker);
  Frames(3);
  EXPECT_TRUE(Info().IsName("Idle"));
  // A state answers to its short name and to the layer name joined to it by a dot. fullPathHash is
  // the hash of the longer form, shortNameHash that of the shorter one.
  EXPECT_TRUE(Info().IsName("Base Layer.Idle"));
  EXPECT_EQ(Info().fullPathHash, Animator::StringToHash("Base Layer.Idle"));
  EXPECT_FLOAT_EQ(cat->transform()->localPosition().x, 0.0f);

  animator->SetTrigger("Walk");
  EXPECT_TRUE(animator->GetBool("Walk")) << "a trigger stays set until a transition uses it";
  // The transition gives no duration, so this single frame completes the switch. With a duration,
  // the current state would still be Idle here and Walk would only be the next state, as the
  // blending test below shows.
  Frames(1);
  EXPECT_TRUE(Info().IsName("Walk"));
  EXPECT_FALSE(animator->GetBool("Walk")) << "the transition consumed the trigger";
  EXPECT_EQ(Info().shortNameHash, Animator::StringToHash("Walk"));
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f) << "entered this frame, not yet advanced";

  // Then x follows the clip: n frames of 1/60 s after entering.
  struct Case {
    int frames;
    float x, z;
  };
  // The frame counts add up: 15, 30, 60 and 66 frames after entering Walk. At 60 the loop wraps,
  // so x reads 0 rather than the last key's 1, and 66 frames give 1.1 loops, hence x 0.1 and z 90
  // * 0.1 = 9.
  const Case cases[] = {{15, 0.25f, 22.5f}, {15, 0.5f, 45.0f}, {30, 0.0f, 0.0f}, {6, 0.1f, 9.0f}};
  for (const auto& c : cases) {
    Frames(c.frames);
    EXPECT_NEAR(cat->transform()->localPosition().x, c.x, 1e-4f) << "after " << c.frames << " more frames";
    // DeltaAngle compares angles modulo 360, so a z that rounding leaves just below 0, and that is
    // read back as nearly 360, still counts as close to 0.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, cat->transform()->localEulerAngles().z), c.z, 1e-2f);
  }
  EXPECT_NEAR(Info().normalizedTime, 1.1f, 1e-4f) << "a loop's normalised time counts the loops";

  // x stood at about 0.1 after 66 frames. Reading exactly 0 one frame later shows that the entered
  // state's curve is sampled in the frame of the switch, not one frame after it.
  animator->SetTrigger("Idle");
  Frames(1);
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_FLOAT_EQ(cat->transform()->localPosition().x, 0.0f);
}

// Misuse is reported as a warning in the log and the call then has no effect: nothing is thrown,
// no parameter is created and the state stays as it was.
TEST_F(AnimTest, UnknownParametersAndWrongTypesWarnAndChangeNothing) {
  Make(kWalker);
  animator->SetTrigger("Run");
  EXPECT_TRUE(Log::Contains("Animator on 'Cat': parameter 'Run' does not exist"));
  // The type is checked before the value is stored. Otherwise 2.0 could count as a set trigger,
  // and the two frames below would move the animator to Walk.
  animator->SetFloat("Walk", 2.0f);
  EXPECT_TRUE(Log::Contains("Animator on 'Cat': parameter 'Walk' is a Trigger parameter"));
  EXPECT_FALSE(animator->GetBool("Walk"));
  Frames(2);
  EXPECT_TRUE(Info().IsName("Idle"));
  animator->Play("Nowhere");
  EXPECT_TRUE(Log::Contains("Animator on 'Cat': Play found no state 'Nowhere'"));
  // The document has one layer, so 0 is the only valid layer index, and the state name is no help
  // even though Walk exists on layer 0.
  animator->Play("Walk", 3);
  EXPECT_TRUE(Log::Contains("Animator on 'Cat': Play on layer 3, which does not exist"));
  EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimTest, ConditionsOnIntsFloatsAndBools) {
  // One transition per condition mode out of "Wait"; each test case sets one
  // parameter and expects the state it leads to (or none).
  const char* doc = R"({
    "parameters": [{"name": "F", "type": "Float", "default": 0.5}, {"name": "I", "type": "Int", "default": 2},
                   {"name": "B", "type": "Bool", "default": true}],
    "layers": [{"states": [
      {"name": "Wait", "transitions": [
        {"to": "FBig", "conditions": [{"parameter": "F", "mode": "Greater", "threshold": 1}]},
        {"to": "FSmall", "conditions": [{"parameter": "F", "mode": "Less", "threshold": 0}]},
        {"to": "IThree", "conditions": [{"parameter": "I", "mode": "Equals", "threshold": 3}]},
        {"to": "INotTwo", "conditions": [{"parameter": "I", "mode": "NotEqual", "threshold": 2},
                                         {"parameter": "I", "mode": "Less", "threshold": 2}]},
        {"to": "BOff", "conditions": [{"parameter": "B", "mode": "IfNot"}]}]},
      {"name": "FBig"}, {"name": "FSmall"}, {"name": "IThree"}, {"name": "INotTwo"}, {"name": "BOff"}]}]
  })";
  struct Case {
    std::function<void(Animator*)> set;
    const char* expect;
  };
  // The defaults (F 0.5, I 2, B true) satisfy none of the transitions, so a case can leave "Wait"
  // only through the parameter it sets. A transition needs all of its conditions: -7 is both
  // unequal to 2 and less than 2, so it reaches INotTwo.
  const Case cases[] = {
      {[](Animator*) {}, "Wait"},
      {[](Animator* a) { a->SetFloat("F", 1.0f); }, "Wait"},  // Greater is strict
      {[](Animator* a) { a->SetFloat("F", 1.5f); }, "FBig"},
      {[](Animator* a) { a->SetFloat("F", -0.1f); }, "FSmall"},
      {[](Animator* a) { a->SetInteger("I", 3); }, "IThree"},
      {[](Animator* a) { a->SetInteger("I", 4); }, "Wait"},  // NotEqual but not Less
      {[](Animator* a) { a->SetInteger("I", -7); }, "INotTwo"},
      {[](Animator* a) { a->SetBool("B", false); }, "BOff"},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Each case needs a new object, because the target states have no transition back to "Wait"
    // and a changed parameter would carry over into the next case. The post-increment is why the
    // failure message prints i - 1.
    Make(doc, "Case" + std::to_string(i++));
    c.set(animator);
    Frames(1);
    EXPECT_TRUE(Info().IsName(c.expect)) << "case " << i - 1 << " expected " << c.expect;
  }
}

TEST_F(AnimTest, ExitTimeAndTransitionDurationBlendTheCurves) {
  // A holds value 0 for one second; at half of it, B fades in over 0.25 s
  // (15 frames). B also scales x to 3, which A leaves alone: it blends from
  // the scale at the start of the transition.
  GameObject* go = Make(R"({
    "clips": {
      "A": {"length": 1, "curves": [{"component": "Probe", "property": "value", "keys": [[0, 0]]}]},
      "B": {"length": 1, "curves": [{"component": "Probe", "property": "value", "keys": [[0, 10]]},
                                    {"property": "localScale.x", "keys": [[0, 3]]}]}},
    "layers": [{"states": [
      {"name": "A", "clip": "A", "transitions": [{"to": "B", "hasExitTime": true, "exitTime": 0.5, "duration": 0.25}]},
      {"name": "B", "clip": "B"}]}]
  })");
  // The default state is already running when the first frame comes, so 29 frames put A at 29/60 =
  // 0.483, just short of the exit time. A state entered through a transition reads 0 in its first
  // frame instead.
  Frames(29);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(probe->value, 0.0f);
  Frames(1);  // 30/60 s: exit time reached
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(Info().IsName("A")) << "during a transition the current state is the one being left";
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
  EXPECT_FLOAT_EQ(probe->value, 0.0f) << "weight 0 on the first frame";

  // The weight grows by 1/15 per frame: at k = 3 it is 0.2, giving value 10 * 0.2 = 2 and scale 1
  // + 2 * 0.2 = 1.4. The loop stops at 14 because the fifteenth frame ends the fade and
  // IsInTransition turns false.
  for (int k = 1; k <= 14; ++k) {
    Frames(1);
    const float w = k / 15.0f;
    ASSERT_TRUE(animator->IsInTransition(0)) << "frame " << k;
    EXPECT_NEAR(probe->value, 10.0f * w, 1e-3f) << "frame " << k;
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f + 2.0f * w, 1e-3f) << "frame " << k;
  }
  Frames(1);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Info().IsName("B"));
  EXPECT_FLOAT_EQ(probe->value, 10.0f);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.0f);
  // B's clock starts with the fade, not at its end: 15 frames of a one second clip are 0.25.
  EXPECT_NEAR(Info().normalizedTime, 0.25f, 1e-4f) << "B ran during the fade";
}

TEST_F(AnimTest, LoopingExitTimeFiresOncePerLoopOnlyWhenConditionsHold) {
  // The clip has no curves; its length alone drives the exit time. "Done" has no clip at all,
  // which is allowed for a state.
  Make(R"({
    "parameters": [{"name": "Go", "type": "Bool"}],
    "clips": {"Loop": {"length": 0.5, "loop": true}},
    "layers": [{"states": [
      {"name": "Loop", "clip": "Loop", "transitions": [
        {"to": "Done", "hasExitTime": true, "exitTime": 0.9, "conditions": [{"parameter": "Go"}]}]},
      {"name": "Done"}]}]
  })");
  animator->SetBool("Go", false);
  // The first exit point lies at 0.9 * 30 = 27 frames and is passed while Go is false. That chance
  // is then gone: setting Go later does not make the transition fire for a point already passed.
  Frames(40);  // 1.33 loops, past 0.9 once
  EXPECT_TRUE(Info().IsName("Loop"));
  animator->SetBool("Go", true);
  Frames(1);
  EXPECT_TRUE(Info().IsName("Loop")) << "the exit point of this loop has not come yet";
  // The second loop reaches 0.9 at 1.9 * 30 = 57 frames.
  Frames(15);
  // 40 + 1 + 15 = 56 frames make 1.867 loops, one frame short of 1.9.
  EXPECT_TRUE(Info().IsName("Loop"));
  Frames(1);
  EXPECT_TRUE(Info().IsName("Done"));
}

TEST_F(AnimTest, AnyStateTransitionsAndSelfTransitions) {
  // The anyState transitions are tried from whichever state is current. The one to "Goal" refuses
  // to restart its own state, while the one to "Hop" leaves canTransitionToSelf out, and the last
  // check shows that the default allows it.
  Make(R"({
    "parameters": [{"name": "Goal", "type": "Trigger"}, {"name": "Hop", "type": "Trigger"}],
    "clips": {"C": {"length": 1}},
    "layers": [{"states": [{"name": "Drive", "clip": "C"}, {"name": "Goal", "clip": "C"}, {"name": "Hop", "clip": "C"}],
                "anyState": [
                  {"to": "Goal", "conditions": [{"parameter": "Goal"}], "canTransitionToSelf": false},
                  {"to": "Hop", "conditions": [{"parameter": "Hop"}]}]}]
  })");
  Frames(10);
  animator->SetTrigger("Goal");
  Frames(1);
  EXPECT_TRUE(Info().IsName("Goal"));
  Frames(10);
  animator->SetTrigger("Goal");
  Frames(1);
  EXPECT_TRUE(Info().IsName("Goal"));
  // The entering frame counts as 0, then 10 + 1 frames follow. A restart would read 0 here.
  EXPECT_NEAR(Info().normalizedTime, 11 / 60.0f, 1e-4f) << "no restart into itself";
  EXPECT_TRUE(animator->GetBool("Goal")) << "an unused trigger stays set";

  // The Goal trigger is still set from above. Left alone, it would pull the animator back to
  // "Goal" as soon as "Hop" became current, since it is blocked only while "Goal" itself is
  // current.
  animator->ResetTrigger("Goal");
  animator->SetTrigger("Hop");
  // One frame enters "Hop" and four advance it, so without a restart the final check would read
  // 5/60 instead of 0.
  Frames(5);
  animator->SetTrigger("Hop");
  Frames(1);
  EXPECT_TRUE(Info().IsName("Hop"));
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f) << "a self transition restarts the state";
}

TEST_F(AnimTest, OnceClipHoldsItsLastPoseWhileTimeRunsOn) {
  // The clip gives neither a length nor a loop flag. The checks at the end expect a length of 1,
  // which matches the time of its last key, and no looping.
  GameObject* go = Make(R"({
    "clips": {"Pop": {"curves": [{"property": "localScale.y", "interpolation": "Smooth", "keys": [[0, 0], [0.5, 2], [1, 1]]}]}},
    "layers": [{"states": [{"name": "Pop", "clip": "Pop"}]}]
  })");
  Frames(30);
  EXPECT_NEAR(go->transform()->localScale().y, 2.0f, 1e-4f);
  EXPECT_GT(go->transform()->localScale().y, 0.0f);
  // 30 + 60 frames are 1.5 s. The curve is held at its last key, 1, while the normalised time goes
  // on counting past 1.
  Frames(60);
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.0f);
  EXPECT_NEAR(Info().normalizedTime, 1.5f, 1e-4f);
  EXPECT_FALSE(Info().loop);
  EXPECT_FLOAT_EQ(Info().length, 1.0f);
}

TEST_F(AnimTest, ChildActiveFlagsColoursAndFieldsOfOtherObjects) {
  GameObject* go = Make(R"({
    "clips": {"Blink": {"length": 1, "curves": [
      {"path": "Eye", "property": "active", "keys": [[0, 1], [0.5, 0]]},
      {"path": "Eye/Lid", "component": "Probe", "property": "tint.a", "keys": [[0, 1], [1, 0]]},
      {"path": "Eye/Lid", "component": "Probe", "property": "count", "keys": [[0, 0], [1, 10]]},
      {"path": "Eye/Lid", "component": "Probe", "property": "flag", "interpolation": "Constant", "keys": [[0, 0], [0.25, 1]]},
      {"path": "Eye/Lid", "component": "Probe", "property": "enabled", "keys": [[0, 1], [0.75, 0]]}]}},
    "layers": [{"states": [{"name": "Blink", "clip": "Blink"}]}]
  })");
  GameObject* eye = GameObject::Create("Eye", go->transform());
  GameObject* lid = GameObject::Create("Lid", eye->transform());
  Probe* lp = lid->AddComponent<Probe>();
  lp->tint = Color(1, 0, 0, 1);
  // Eye and Lid did not exist when Make built the animator, so the curve paths have to be looked
  // up again before they can reach the new children.
  animator->Rebind();

  // At 0.2 s the ramps give tint.a = 1 - 0.2 = 0.8 and count = 10 * 0.2 = 2. flag uses Constant
  // keys, so it stays at the first key's value until 0.25 s instead of ramping.
  Frames(12);  // 0.2 s
  EXPECT_TRUE(eye->activeSelf());
  EXPECT_NEAR(lp->tint.a, 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(lp->tint.r, 1.0f) << "channels without a curve keep their value";
  EXPECT_EQ(lp->count, 2);
  EXPECT_FALSE(lp->flag);
  Frames(6);  // 0.3 s
  EXPECT_TRUE(lp->flag);
  // Integer fields take the nearest whole number, so a sample that rounding leaves a hair below 3
  // does not drop to 2.
  EXPECT_EQ(lp->count, 3);
  Frames(12);  // 0.5 s: the eye closes
  EXPECT_FALSE(eye->activeSelf());
  // No curve touches Lid's own active flag; it is inactive only through its parent.
  EXPECT_FALSE(lid->activeInHierarchy());
  Frames(18);  // 0.8 s
  EXPECT_FALSE(lp->enabled());
  EXPECT_NEAR(lp->tint.a, 0.2f, 1e-4f) << "fields of inactive objects are still written";
}

TEST_F(AnimTest, MissingTargetsAreReportedOnceAndSkipped) {
  GameObject* go = Make(R"({
    "clips": {"C": {"length": 1, "curves": [{"path": "Tail", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
                                            {"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]}},
    "layers": [{"states": [{"name": "S", "clip": "C"}]}]
  })");
  Frames(30);
  EXPECT_TRUE(Log::Contains("Animator on 'Cat': clip \"C\" Tail localPosition.x: no child \"Tail\""));
  EXPECT_NEAR(go->transform()->localPosition().y, 0.5f, 1e-4f);
  // A curve whose child is missing must be dropped, not written to the animator's own object,
  // which also has a localPosition.x.
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);

  // A bound child destroyed later is skipped, not written through.
  GameObject* tail = GameObject::Create("Tail", go->transform());
  animator->Rebind();
  Frames(1);
  EXPECT_GT(tail->transform()->localPosition().x, 0.0f);
  Object::DestroyImmediate(tail);
  Frames(5);
  // This also shows that Rebind kept the running time: 30 + 1 + 5 frames give about 0.6, whereas a
  // restart at Rebind would leave y near 0.1.
  EXPECT_GT(go->transform()->localPosition().y, 0.5f);
}

TEST_F(AnimTest, LayersMixByWeight) {
  GameObject* go = Make(R"({
    "clips": {"Base": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 2]]},
                                               {"property": "localPosition.y", "keys": [[0, 4]]}]},
              "Over": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 10]]}]}},
    "layers": [{"name": "Base Layer", "states": [{"name": "B", "clip": "Base"}]},
               {"name": "Upper", "weight": 0.25, "states": [{"name": "O", "clip": "Over"}]}]
  })");
  Frames(1);
  // The upper layer moves the base result towards its own value by its weight: 2 + 8 * 0.25 = 4.
  // It has no curve for y, so y keeps the base layer's full value whatever the weight.
  EXPECT_NEAR(go->transform()->localPosition().x, 2.0f + (10.0f - 2.0f) * 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 4.0f);
  EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
  EXPECT_EQ(animator->GetLayerName(1), "Upper");
  animator->SetLayerWeight(1, 1.0f);
  animator->SetLayerWeight(0, 0.0f);  // the first layer stays at full weight
  Frames(1);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
  // State info is kept per layer, and the long name uses that layer's own name.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.O"));
}

TEST_F(AnimTest, StateSpeedAndSpeedParameterAndAnimatorSpeed) {
  struct Case {
    float stateSpeed, param, animatorSpeed, expected;  // normalised time after 30 frames of a 1 s clip
  };
  // The expected value is 30/60 times all three speeds, for example 0.5 * 2 * 1 * 0.5 = 0.5 in the
  // last case. The second case reads 1.0 and not 0 because normalised time does not wrap on a
  // loop.
  const Case cases[] = {{1, 1, 1, 0.5f}, {2, 1, 1, 1.0f}, {1, 0.5f, 1, 0.25f}, {1, 1, 0, 0.0f}, {2, 1, 0.5f, 0.5f}};
  int i = 0;
  for (const auto& c : cases) {
    const std::string doc = R"({"parameters": [{"name": "Mult", "type": "Float", "default": 1}],
      "clips": {"C": {"length": 1, "loop": true}},
      "layers": [{"states": [{"name": "S", "clip": "C", "speedParameter": "Mult", "speed": )" +
                            std::to_string(c.stateSpeed) + "}]}]}";
    Make(doc, "Case" + std::to_string(i++));
    animator->SetFloat("Mult", c.param);
    animator->SetSpeed(c.animatorSpeed);
    Frames(30);
    EXPECT_NEAR(Info().normalizedTime, c.expected, 1e-4f) << "case " << i - 1;
    // The multiplier reports the speed parameter alone, without the state's speed or the
    // animator's: in the second case it is 1 although the state runs at 2.
    EXPECT_FLOAT_EQ(Info().speedMultiplier, c.param);
  }
}
