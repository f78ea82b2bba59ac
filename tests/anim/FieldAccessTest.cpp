/*
 * Checks how floats and colours are converted when they are written through a type's field
 * descriptions, and that a whole animation run can be repeated exactly. The first test finds
 * fields by name in the registered type info, writes through their accessors and compares the
 * member itself with the expected result. The second plays one script in two separate engines and
 * compares the recorded values without any tolerance.
 */
#include <limits>

#include "tests/anim/AnimFixture.h"

// The numeric and colour accessors that animation writes fields through.
TEST_F(AnimTest, FieldAccessorsRoundClampAndThreshold) {
  GameObject* go = GameObject::Create("Holder");
  Probe* p = go->AddComponent<Probe>();
  const TypeInfo* t = ComponentRegistry::Of<Probe>();
  const FieldInfo* count = t->FindField("count");
  const FieldInfo* flag = t->FindField("flag");
  const FieldInfo* value = t->FindField("value");
  const FieldInfo* tint = t->FindField("tint");
  ASSERT_TRUE(count && flag && value && tint);
  ASSERT_TRUE(count->setFloat && flag->setFloat && value->setFloat && tint->setColor);
  EXPECT_FALSE(tint->setFloat) << "a colour is not a number";
  EXPECT_FALSE(t->FindField("value")->setColor);

  struct IntCase {
    float in;
    int out;
  };
  // Casting a float that does not fit into an int is undefined behaviour in C++, so the accessor
  // has to clamp before it converts and has to give NaN a value of its own, 0. Rounding goes to
  // the nearest number: -2.6 becomes -3, where a plain cast would give -2.
  const IntCase ints[] = {{2.4f, 2},
                          {2.6f, 3},
                          {-2.6f, -3},
                          {1e20f, std::numeric_limits<int>::max()},
                          {-1e20f, std::numeric_limits<int>::lowest()},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()}};
  for (const auto& c : ints) {
    count->setFloat(p, c.in);
    EXPECT_EQ(p->count, c.out) << c.in;
    // The largest int has no exact float form and becomes 2147483648. Both sides round the same
    // way, so the exact comparison still holds.
    EXPECT_EQ(count->getFloat(p), static_cast<float>(c.out));
  }
  // The threshold is 0.5 and includes it. Being non-zero is not enough: 0.49 and -1 both give
  // false.
  for (auto [in, out] : {std::pair{0.49f, false}, {0.5f, true}, {1.0f, true}, {-1.0f, false}}) {
    flag->setFloat(p, in);
    EXPECT_EQ(p->flag, out) << in;
    EXPECT_EQ(flag->getFloat(p), out ? 1.0f : 0.0f);
  }
  value->setFloat(p, 0.125f);
  EXPECT_FLOAT_EQ(p->value, 0.125f);
  tint->setColor(p, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(tint->getColor(p), Color(0.1f, 0.2f, 0.3f, 0.4f));

  // Properties (a getter and a setter) get accessors too; vectors do not.
  const TypeInfo* a = ComponentRegistry::Of<Animator>();
  Animator* anim = go->AddComponent<Animator>();
  // speed is reached through its setter here, and the write is read back through the getter.
  a->FindField("speed")->setFloat(anim, 0.75f);
  EXPECT_FLOAT_EQ(anim->speed(), 0.75f);
  EXPECT_FALSE(ComponentRegistry::Of<Transform>()->FindField("position")->setFloat);
}

// The same script under the manual clock gives the same frames, bit for bit.
TEST(AnimDeterminismTest, TwoRunsOfTheSameScriptAgreeExactly) {
  const char* doc = R"({
    "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1}],
    "clips": {"A": {"length": 0.7, "loop": true, "curves": [
                {"property": "localPosition.x", "interpolation": "Smooth", "keys": [[0, 0], [0.3, 1.3], [0.7, 0]]},
                {"property": "localEulerAngles.z", "keys": [[0, -30], [0.7, 30]]}],
              "events": [{"time": 0.2, "function": "OnPing"}]},
              "B": {"length": 0.45, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 3], [0.45, -1]]},
                                                            {"component": "Probe", "property": "value", "keys": [[0, 0], [0.45, 9]]}]}},
    "layers": [{"states": [
      {"name": "A", "clip": "A", "speedParameter": "Speed",
       "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.13}]},
      {"name": "B", "clip": "B", "transitions": [{"to": "A", "hasExitTime": true, "exitTime": 2.3, "duration": 0.21}]}]}]
  })";
  // Each run builds its own Engine and registers the components again, so that both start alike.
  // The trace is returned by value and outlives the engine.
  auto run = [&] {
    Engine engine;
    RegisterAnimComponents();
    ComponentRegistry::Register<Probe>("Probe");
    auto controller = AnimatorController::Parse(doc, "D.json");
    std::vector<Animator*> animators;
    std::vector<Probe*> probes;
    for (int i = 0; i < 5; ++i) {
      GameObject* go = GameObject::Create("A" + std::to_string(i));
      probes.push_back(go->AddComponent<Probe>());
      animators.push_back(go->AddComponent<Animator>());
      animators.back()->SetController(controller);
      // The speeds run from 0.5 to 1.7, so the five animators drift apart and do not all test the
      // same moment.
      animators.back()->SetFloat("Speed", 0.5f + 0.3f * i);
    }
    std::vector<float> trace;
    for (int f = 0; f < 400; ++f) {
      // Since 37 % 5 is 2, the triggers go to animators 0, 2, 4, 1, 3 and round again, which
      // reaches all five.
      if (f % 37 == 0) animators[f % 5]->SetTrigger("Go");
      if (f == 200) Time::SetTimeScale(0.35f);
      engine.RunFrame();
      for (size_t i = 0; i < animators.size(); ++i) {
        trace.push_back(animators[i]->transform()->localPosition().x);
        trace.push_back(animators[i]->transform()->localEulerAngles().z);
        trace.push_back(probes[i]->value);
        trace.push_back(animators[i]->GetCurrentAnimatorStateInfo(0).normalizedTime);
      }
    }
    // The event counts go in last, so first.back() below is the number of calls the fifth probe
    // received.
    for (Probe* p : probes) trace.push_back(static_cast<float>(p->calls.size()));
    return trace;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Exact equality is intended. NaN never equals itself, so a NaN in the trace would fail the test
  // too.
  EXPECT_TRUE(first == second);
  EXPECT_GT(first.back(), 0.0f) << "events fired";
}
