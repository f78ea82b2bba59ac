/*
 * Checks particle lifetimes and the components that wait for them, in frames of a quarter second.
 * Emitter settings are turned into a lifetime in seconds, and the destroyer, disabler and event
 * receiver act once such a time has passed; the tests stop short of the deadline, then step past
 * it. The trail tests move an object once per frame and compare the stored points, the drawn
 * points and the LineRenderer.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/toolkit/LimitedTrail.h"
#include "game/toolkit/ParticleDestroyer.h"
#include "game/toolkit/ParticleDisabler.h"
#include "game/toolkit/ParticleEventReceiver.h"
#include "game/toolkit/ParticleLifetime.h"
#include "game/toolkit/ParticleSortingOrder.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class ParticleEffectsTest : public ToolkitWorld {
 protected:
  ParticleEffectsTest() : ToolkitWorld(0.25) {}
  // Sets only what the lifetime calculations read; no particle has to be played for these tests.
  ParticleSystem* Emitter(GameObject* go, float duration, MinMaxCurve lifetime) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = duration;
    ps->startLifetime = std::move(lifetime);
    ps->playOnAwake = false;
    return ps;
  }
  ParticleSystem* Emitter(const char* name, float duration, MinMaxCurve lifetime) {
    return Emitter(GameObject::Create(name), duration, std::move(lifetime));
  }
};

// Places the values one time unit apart from 0: Keys({4, 1}) is 4 at time 0 and 1 at time 1.
AnimationCurve Keys(std::initializer_list<float> values) {
  AnimationCurve c;
  float t = 0;
  for (float v : values) c.AddKey(t++, v);
  return c;
}

TEST_F(ParticleEffectsTest, LargestValueOfEachMode) {
  MinMaxCurve twoCurves;
  twoCurves.mode = ParticleCurveMode::TwoCurves;
  // The lower curve holds the higher peak, 4 against 3, so looking at the upper curve alone would
  // give the wrong maximum.
  twoCurves.curveMin = Keys({4, 1});
  twoCurves.curve = Keys({2, 3});
  struct Case {
    const char* what;
    MinMaxCurve value;
    float max;
  };
  const Case cases[] = {
      {"constant", 2.5f, 2.5f},
      {"two constants", MinMaxCurve::Between(1, 3), 3},
      {"curve, multiplier not applied", MinMaxCurve::OfCurve(Keys({-1, 0.5f, 2.5f}), 4), 2.5f},
      {"curve of negatives starts from 0", MinMaxCurve::OfCurve(Keys({-1, -2})), 0},
      {"two curves", twoCurves, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(ParticleLifetime::GetMax(c.value), c.max);
  }
}

TEST_F(ParticleEffectsTest, EffectLifetimeCountsDeathAndBirthSubEmitters) {
  ParticleSystem* death = Emitter("Death", 1.0f, 0.5f);       // L = 1.5
  ParticleSystem* birth = Emitter("Birth", 3.0f, 2.0f);       // L = 5
  ParticleSystem* manual = Emitter("Manual", 10.0f, 10.0f);   // ignored
  ParticleSystem* e = Emitter("Main", 2.0f, 1.0f);
  e->subEmittersEnabled = true;
  struct Case {
    std::vector<ParticleSubEmitter> subs;
    float lifetime;
  };
  // The list is folded in order, starting from the main emitter's 2 + 1 = 3. A Death entry adds
  // its lifetime to the running total; a Birth entry only raises the total to its own if that is
  // longer. Death then Birth gives max(3 + 1.5, 5) = 5, while Birth then Death gives max(3, 5) +
  // 1.5 = 6.5.
  const Case cases[] = {
      {{{death, ParticleSystemSubEmitterType::Death, 1}}, 4.5f},
      {{{birth, ParticleSystemSubEmitterType::Birth, 1}}, 5.0f},
      {{{death, ParticleSystemSubEmitterType::Death, 1}, {birth, ParticleSystemSubEmitterType::Birth, 1}}, 5.0f},
      {{{birth, ParticleSystemSubEmitterType::Birth, 1}, {death, ParticleSystemSubEmitterType::Death, 1}}, 6.5f},
      {{{manual, ParticleSystemSubEmitterType::Manual, 1}, {manual, ParticleSystemSubEmitterType::Collision, 1}}, 3.0f},
  };
  for (const Case& c : cases) {
    e->subEmitters = c.subs;
    EXPECT_FLOAT_EQ(ParticleLifetime::EffectLifetime(*e), c.lifetime);
  }
  e->subEmittersEnabled = false;
  EXPECT_FLOAT_EQ(ParticleLifetime::EffectLifetime(*e), 3.0f);
  // A sub-emitter chain back to itself still gives an answer.
  e->subEmittersEnabled = true;
  e->subEmitters = {{e, ParticleSystemSubEmitterType::Death, 1}};
  // Only a value above the emitter's own 3 is required, so the depth at which the cycle is cut is
  // not fixed here.
  EXPECT_GT(ParticleLifetime::EffectLifetime(*e), 3.0f);
}

TEST_F(ParticleEffectsTest, DestroyerWaitsForTheLongestEmitterBelowIt) {
  // The Ref turns false once the object is destroyed, so it can still be asked afterwards, when
  // the raw component pointer can't be used.
  Ref<GameObject> root = GameObject::Create("Effect");
  Emitter(root.Get(), 1.0f, MinMaxCurve::Between(0.5f, 1.5f));                    // 2.5
  Emitter(GameObject::Create("Spark", root->transform()), 0.5f, 3.0f);           // 3.5
  auto* d = root->AddComponent<ParticleDestroyer>();
  int called = 0;
  d->SetCallback([&] { ++called; });
  // The wait is counted from this first frame: 13 more make 3.25 s, short of 3.5, and two after
  // that make 3.75 s.
  Frames(1);
  EXPECT_FLOAT_EQ(d->lifetime(), 3.5f);
  Frames(13);  // 3.25 s
  EXPECT_TRUE(root);
  EXPECT_EQ(called, 0);
  Frames(2);
  EXPECT_FALSE(root);
  EXPECT_EQ(called, 1);
}

TEST_F(ParticleEffectsTest, DestroyerWithoutEmittersGoesOnTheNextFrame) {
  Ref<GameObject> bare = GameObject::Create("Bare");
  auto* d = bare->AddComponent<ParticleDestroyer>();
  float seen = -1.0f;
  // The callback reads the component, so it has to run while the component still exists. Starting
  // from -1 tells a call that saw 0 from no call at all.
  d->SetCallback([&] { seen = d->lifetime(); });
  EXPECT_TRUE(bare);
  Frames(1);
  EXPECT_FALSE(bare);
  EXPECT_FLOAT_EQ(seen, 0.0f);
}

TEST_F(ParticleEffectsTest, DisablerDeactivatesAfterLifetimePlusDurationEachTimeItIsEnabled) {
  GameObject* root = GameObject::Create("Effect");
  ParticleSystem* e = Emitter(root, 0.5f, 0.5f);
  e->subEmittersEnabled = true;  // not counted by the disabler
  e->subEmitters = {{Emitter("Death", 5.0f, 5.0f), ParticleSystemSubEmitterType::Death, 1}};
  auto* d = root->AddComponent<ParticleDisabler>();
  // 0.5 duration + 0.5 start lifetime. Adding the Death sub-emitter's 5 + 5 would give 11. The
  // value is ready before the first frame.
  EXPECT_FLOAT_EQ(d->interval, 1.0f);
  Frames(3);
  EXPECT_TRUE(root->activeSelf());
  Frames(2);
  EXPECT_FALSE(root->activeSelf());
  // Activating again starts a whole new wait: 0.75 s leaves the object active, 1.25 s is past the
  // interval.
  root->SetActive(true);
  Frames(3);
  EXPECT_TRUE(root->activeSelf());
  Frames(2);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(ParticleEffectsTest, EventReceiverRaisesOnEndAfterTheStartLifetimeUnlessDisabled) {
  GameObject* root = GameObject::Create("Effect");
  Emitter(root, 9.0f, MinMaxCurve::Between(0.25f, 0.75f));
  Emitter(GameObject::Create("Curve", root->transform()), 9.0f, MinMaxCurve::OfCurve(Keys({5, 5})));
  auto* r = root->AddComponent<ParticleEventReceiver>();
  // 0.75 is the upper constant of the root emitter; neither the durations of 9 nor the curve's 5
  // count.
  EXPECT_FLOAT_EQ(r->Interval(), 0.75f);  // the curve-mode emitter leaves it alone
  int ends = 0;
  r->OnEnd().AddListener([&] { ++ends; });
  Frames(2);
  EXPECT_EQ(ends, 0);
  Frames(2);
  EXPECT_EQ(ends, 1);
  // Enabling again starts a second wait. It is cut off after 0.25 s, and the 2 s that follow would
  // be ample for another event, so the count must stay at 1.
  r->SetEnabled(false);
  r->SetEnabled(true);
  Frames(1);
  r->SetEnabled(false);  // cancels the wait
  Frames(8);
  EXPECT_EQ(ends, 1);
}

TEST_F(ParticleEffectsTest, SortingOrderIsSetOnTheEmitter) {
  GameObject* go = GameObject::Create("Effect");
  auto* ps = go->AddComponent<ParticleSystem>();
  // Inactive while the component is added, so the order can be set before activation. No frame is
  // run: the emitter must have the value when SetActive returns.
  go->SetActive(false);
  auto* order = go->AddComponent<ParticleSortingOrder>();
  order->sortingOrder = 7;
  go->SetActive(true);
  EXPECT_EQ(ps->sortingOrder(), 7);
}

class LimitedTrailTest : public ToolkitWorld {
 protected:
  LimitedTrailTest() : ToolkitWorld(0.25) {}
};

TEST_F(LimitedTrailTest, KeepsOnePointOlderThanItsTimeAsTheTail) {
  GameObject* go = GameObject::Create("Pen");
  auto* trail = go->AddComponent<LimitedTrail>();
  auto* line = go->AddComponent<LineRenderer>();
  trail->renderers = {line};
  for (int i = 0; i < 8; ++i) {
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    Frames(1);
  }
  // Ages 1.75 .. 0 a quarter apart; the window is 1 s, and the newest point
  // older than that (1.25) stays.
  ASSERT_EQ(trail->points().size(), 6u);
  EXPECT_FLOAT_EQ(trail->points().front().age, 1.25f);
  EXPECT_EQ(trail->points().back().position, Vector3(7, 0, 0));
  // The renderer gets the points newest first, the reverse of points(). Index 0 is x = 7 and index
  // 5 is x = 2, the point of age 1.25.
  ASSERT_EQ(line->positionCount(), 6);
  EXPECT_EQ(line->GetPosition(0), Vector3(7, 0, 0));  // from the object back
  EXPECT_EQ(line->GetPosition(5), Vector3(2, 0, 0));
}

TEST_F(LimitedTrailTest, DrawnLineIsCutAtItsLength) {
  GameObject* go = GameObject::Create("Pen");
  auto* trail = go->AddComponent<LimitedTrail>();
  // Long enough that no point ages out, which leaves the length as the only limit.
  trail->time = 100.0f;
  trail->length = 2.5f;
  for (Vector3 p : {Vector3(0, 3, 0), Vector3(0, 0, 0), Vector3(1, 0, 0)}) {
    go->transform()->SetPosition(p);
    Frames(1);
  }
  // (1,0) -> (0,0) is 1, then 1.5 of the 3 up to (0,3).
  const std::vector<Vector3> want = {{1, 0, 0}, {0, 0, 0}, {0, 1.5f, 0}};
  EXPECT_EQ(trail->drawnPoints(), want);
  trail->length = 100.0f;
  // AddPosition shifts the stored points by the offset: (0,3), (0,0), (1,0) become (0,4), (0,1),
  // (1,1). The inserted (5,5) comes after the shift, so it stays unmoved and lies next to the
  // newest point. Swapping the two calls would give (5,6).
  trail->AddPosition({0, 1, 0});
  trail->InsertPosition({5, 5, 0}, 0.0f);
  go->transform()->SetPosition({1, 1, 0});
  Frames(1);
  const std::vector<Vector3> shifted = {{1, 1, 0}, {5, 5, 0}, {1, 1, 0}, {0, 1, 0}, {0, 4, 0}};
  EXPECT_EQ(trail->drawnPoints(), shifted);
  // Going inactive and active again empties the trail without a frame in between, so a reused
  // object doesn't draw a line from its old place.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(trail->points().empty());
}
}  // namespace
