/*
 * Plays the headless game and checks the particle and ripple effects by counting live objects and
 * particles. Input is queued with Push as one batch per frame and takes effect only when Frames or
 * WaitFor runs the game, so each count follows enough frames to use up the queue. The first test
 * follows a tap and a held stroke, the second skips to the goal.
 */
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/play/StrokeSparkle.h"
#include "game/shell/TouchEffectManager.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

class EffectsGameTest : public GameFixture {
 protected:
  static int Ripples() {
    TouchEffectManager* m = FindObjectOfType<TouchEffectManager>();
    int n = 0;
    // The null test on m is part of the loop condition, so a scene without a manager counts as
    // zero ripples.
    for (int i = 0; m && i < m->transform()->childCount(); ++i)
      if (!m->transform()->GetChild(i)->gameObject()->IsDestroyed()) ++n;
    return n;
  }
  static float OldestAge(const ParticleSystem& ps) {
    float a = 0.0f;
    for (const Particle& p : ps.particles()) a = std::max(a, p.age);
    return a;
  }
};

TEST_F(EffectsGameTest, TapsRippleAndTheStrokeSparklesOnRealTimeWhileItIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_EQ(Ripples(), 0);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  EXPECT_EQ(Ripples(), 1);  // the tap that started play
  ASSERT_TRUE(WaitFor([&] { return Ripples() == 0; }, 60)) << "the ripple removes itself";

  ASSERT_TRUE(WaitFor([&] { return gm()->cat()->IsDrawable(); }, 120));
  StrokeSparkle* sparkle = FindObjectOfType<StrokeSparkle>();
  ASSERT_NE(sparkle, nullptr);
  ParticleSystem* ps = sparkle->sparkle.Get();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->particleCount(), 0);
  // Pen down and moving for a second and a half of real time, in slow motion.
  Push({Ev(T::PointerMove, 150, 450), Ev(T::PointerDown, 150, 450)});
  // The 90 moves of 3 pixels end at 150 + 270 = 420, where the pen is later lifted. With the
  // pen-down batch they fill exactly 91 frames.
  for (int i = 1; i <= 90; ++i) Push({Ev(T::PointerMove, 150.0f + 3.0f * static_cast<float>(i), 450)});
  Frames(91);
  ASSERT_TRUE(gm()->isTapping());
  EXPECT_LT(Time::timeScale(), 0.5f);
  EXPECT_GT(ps->particleCount(), 10);
  // Older than the scaled time that passed (~0.15 s), younger than their longest life.
  EXPECT_GT(OldestAge(*ps), 0.3f);
  EXPECT_LE(OldestAge(*ps), 0.85f + 1e-3f);
  const Vector3 pen = gm()->strokeLine()->GetPosition(gm()->strokeLine()->positionCount() - 1);
  EXPECT_NEAR(ps->transform()->position().x, pen.x, 1e-3f);
  Push({Ev(T::PointerUp, 420, 450)});
  // About one second, longer than the 0.85 s life limit, so even the last sparkle emitted has
  // expired.
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 0) << "no sparkles once the pen is up";
}

TEST_F(EffectsGameTest, TheGoalPopsConfettiAndSparklesAtTheFlag) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Transform* effects = gm()->stage()->transform()->Find("Goal/Effects");
  ASSERT_NE(effects, nullptr);
  EXPECT_FALSE(effects->gameObject()->activeInHierarchy());
  gm()->OnSkipStage();
  ASSERT_TRUE(WaitFor([&] { return effects->gameObject()->activeInHierarchy(); }, 120));
  Frames(30);
  int confetti = 0, sparkles = 0;
  for (ParticleSystem* ps : effects->gameObject()->GetComponentsInChildren<ParticleSystem>())
    (ps->sprite == ParticleSprite::Square ? confetti : sparkles) += ps->particleCount();
  // The count is exact, so no piece may have expired after the 30 frames.
  EXPECT_EQ(confetti, 72);  // three poppers of 16 + 8
  EXPECT_GT(sparkles, 0);
}
}  // namespace
