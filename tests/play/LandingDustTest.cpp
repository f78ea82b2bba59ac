/*
 * Drops a vehicle from two heights onto flat ground and counts the dust particles its landing
 * leaves. The fixture hangs a LandingDust on the vehicle and gives it a particle system on a
 * separate object. Each case then builds its own ground, vehicle and dust, waits for contact, and
 * compares the particles with the wheel positions.
 */
#include "game/play/LandingDust.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "game/play/Cat.h"
#include "game/play/Wheel.h"
#include "tests/play/PlayWorld.h"

namespace play_test {
namespace {

class LandingDustTest : public PlayWorld {
 protected:
  // The vehicle with dust on its wheels; the dust system only ever emits on request.
  LandingDust* WithDust(Cat* cat) {
    auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    // With no speed and no shape, particles stay where they were emitted, and 5 s outlasts the 30
    // steps (0.6 s) run before they are read.
    ps->startSpeed = 0.0f;
    ps->startLifetime = 5.0f;
    ps->shape.enabled = false;
    auto* dust = cat->gameObject()->AddComponent<LandingDust>();
    dust->wheels = cat->wheels;
    dust->dust = ps;
    dust->countPerWheel = 3;
    return dust;
  }
};

TEST_F(LandingDustTest, PuffsUnderEachWheelAfterAFallButNotWhenSetDown) {
  struct Case {
    const char* what;
    float height;  // of the vehicle's start above flat ground
    int puffs;     // particles expected
  };
  // 6 is countPerWheel, 3, for two wheels.
  const Case cases[] = {
      {"a fall of a few metres", 3.0f, 6},
      {"set down on the ground", 0.4f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* ground = Ground();
    Cat* cat = Vehicle({0, c.height});
    ASSERT_NE(cat, nullptr);
    LandingDust* dust = WithDust(cat);
    ASSERT_GT(StepsUntil([&] { return cat->IsOnObject(); }), 0);
    Steps(30);
    ParticleSystem* ps = dust->dust.Get();
    EXPECT_EQ(ps->particleCount(), c.puffs);
    for (const Particle& p : ps->particles()) {
      EXPECT_NEAR(p.position.y, 0.0f, 0.1f);  // at the ground, under a wheel
      bool underAWheel = false;
      for (const Ref<Wheel>& w : cat->wheels)
        underAWheel = underAWheel || std::fabs(w->transform()->position().x - p.position.x) < 0.2f;
      EXPECT_TRUE(underAWheel) << p.position.x;
    }
    // Both cases share one world, so everything is removed before the next begins.
    Object::DestroyImmediate(cat->gameObject());
    Object::DestroyImmediate(ps->gameObject());
    Object::DestroyImmediate(ground);
  }
}

}  // namespace
}  // namespace play_test
