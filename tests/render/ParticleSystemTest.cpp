/*
 * Steps particle systems frame by frame and checks them through drawn pixels, particle data or the
 * built vertices. MakeBurst supplies a motionless system with nothing random in it, and each test
 * then changes just the settings it studies. A frame lasts 1/60 s, particles are born at age 0 in
 * their first frame, and Frame() itself advances one step, so it has to be counted when working
 * out an age. Where values are random, the tests check ranges instead of exact numbers.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/DocumentReader.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/GraphicsDevice.h"
#include "tests/render/RenderFixture.h"

namespace {

}  // namespace

class ParticleTest : public RenderTest {
 protected:
  // A one-shot system: `count` red unit squares at time 0 that stay put.
  ParticleSystem* MakeBurst(Vector3 position, int count, float lifetime) {
    GameObject* go = GameObject::Create("Fx");
    go->transform()->SetPosition(position);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    // The fields are time, count, cycles and interval; with one cycle the interval has no effect.
    // A count of 0 leaves emission to the test.
    ps->bursts = {{0.0f, count, 1, 0.01f}};
    ps->startLifetime = lifetime;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    // Without a shape, particles start exactly at the emitter.
    ps->shape.enabled = false;
    ps->sprite = ParticleSprite::Square;
    // Equal ends of the range take the randomness out of the colour.
    ps->startColor.min = ps->startColor.max = Color::red();
    return ps;
  }
};

TEST_F(ParticleTest, BurstIsDrawnAtTheEmitterAndGoneAfterItsLifetime) {
  MakeCamera(5, Color::blue());
  ParticleSystem* ps = MakeBurst({2, 1, 0}, 7, 0.5f);
  FrameImage img = Frame();
  EXPECT_EQ(ps->particleCount(), 7);
  EXPECT_TRUE(Near(img.at(Px(2), Px(1)), kRed));
  // The seven squares lie on top of each other, so the run is as wide as one.
  EXPECT_EQ(RunLength(img, Px(2), Px(1), kRed, false), 20);  // one unit wide
  EXPECT_TRUE(Near(img.at(Px(0), Px(0)), kBlue));
  EXPECT_EQ(render_->lastFrameStats().drawCalls, 1);  // the whole burst is one draw

  engine_->RunFrames(25);  // 25/60 s: still alive
  EXPECT_TRUE(Near(Frame().at(Px(2), Px(1)), kRed));
  // Frame() added a step, so the age is now 36/60 s, past the lifetime of 0.5 s.
  engine_->RunFrames(10);  // past 0.5 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(Near(Frame().at(Px(2), Px(1)), kBlue));
  EXPECT_TRUE(ps->isAlive());  // the one-second cycle is still running
  // 67 frames have passed since birth. The cycle of 60 is over and no particle is left, and both
  // are needed before the system counts as finished.
  engine_->RunFrames(30);
  EXPECT_FALSE(ps->isAlive());
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ColourOverLifetimeByPixelAtTwoMoments) {
  MakeCamera(5, Color::blue());
  ParticleSystem* ps = MakeBurst({0, 0, 0}, 1, 1.0f);
  ps->colorOverLifetime.colorKeys = {{Color::white(), 0.0f}, {Color(0, 1, 0, 1), 1.0f}};
  // The gradient multiplies the start colour, so the red set by MakeBurst would hide the green
  // channel.
  ps->startColor.min = ps->startColor.max = Color::white();
  Frame();                // born, age 0
  // Fourteen steps and the one in Frame() make 15/60 s, a quarter of the life: red is 255 * 0.75 =
  // 191.
  engine_->RunFrames(14);  // age 15/60
  FrameImage quarter = Frame();
  EXPECT_TRUE(Near(quarter.at(100, 100), Color32(191, 255, 191), 4));
  // 15 + 29 + 1 = 45 steps, three quarters of the life: red is 255 * 0.25 = 64.
  engine_->RunFrames(29);  // age 45/60
  FrameImage threeQuarters = Frame();
  EXPECT_TRUE(Near(threeQuarters.at(100, 100), Color32(64, 255, 64), 4));
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollow) {
  MakeCamera(5, Color::blue());
  struct Case {
    ParticleSystemSimulationSpace space;
    float drawnAt;
  };
  for (Case c : {Case{ParticleSystemSimulationSpace::World, -2.0f}, Case{ParticleSystemSimulationSpace::Local, 2.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.space));
    ParticleSystem* ps = MakeBurst({-2, 0, 0}, 1, 5.0f);
    ps->simulationSpace = c.space;
    // The particle must be born at the old place before the emitter moves, or both spaces would
    // draw it at 2.
    Frame();
    ps->transform()->SetPosition({2, 0, 0});
    FrameImage img = Frame();
    EXPECT_TRUE(Near(img.at(Px(c.drawnAt), 100), kRed));
    EXPECT_TRUE(Near(img.at(Px(-c.drawnAt), 100), kBlue));
    // Destroyed so that the first case's square is not still on screen in the second.
    Object::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleTest, EmissionFollowsRateBurstsLoopingAndTheCap) {
  struct Case {
    const char* what;
    float rate;
    std::vector<ParticleBurst> bursts;
    bool looping;
    int maxParticles;
    int frames;
    int expected;
  };
  // 90 frames are 1.5 s against a cycle of 1 s. A rate of 30 gives 30 in one cycle and 45 when
  // looping; three burst cycles of 4 at 0.1, 0.3 and 0.5 s give 12; a looping burst of 5 fires at
  // 0 and 1 s and gives 10.
  const Case cases[] = {
      {"rate over one cycle", 30, {}, false, 1000, 90, 30},
      {"rate keeps going when looping", 30, {}, true, 1000, 90, 45},
      {"burst cycles", 0, {{0.1f, 4, 3, 0.2f}}, false, 1000, 90, 12},
      {"bursts repeat each loop", 0, {{0.0f, 5, 1, 0.01f}}, true, 1000, 90, 10},
      {"the cap holds", 0, {{0.0f, 50, 1, 0.01f}}, false, 20, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lifetime of 10 s outlasts every case, so the live count equals the number emitted.
    ParticleSystem* ps = MakeBurst({}, 0, 10.0f);
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->looping = c.looping;
    ps->maxParticles = c.maxParticles;
    engine_->RunFrames(c.frames);
    // One particle of slack, since a rate may cross a whole number a frame early or late.
    EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    Object::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleTest, StartDelayPauseStopAndClear) {
  ParticleSystem* ps = MakeBurst({}, 3, 10.0f);
  ps->startDelay = 0.5f;
  // Restarted so that the delay just set applies from the beginning.
  ps->Stop(true);
  ps->Play();
  engine_->RunFrames(20);
  EXPECT_EQ(ps->particleCount(), 0);  // still waiting
  // 35 frames are about 0.58 s, past the delay of 0.5 s.
  engine_->RunFrames(15);
  EXPECT_EQ(ps->particleCount(), 3);

  ps->startSpeed = 1.0f;
  // Emit adds a particle at once, outside the schedule. It is the newest, so back() finds it, and
  // the only one with a speed.
  ps->Emit(1);
  const Vector3 before = ps->particles().back().position;
  ps->Pause();
  EXPECT_FALSE(ps->isPlaying());
  engine_->RunFrames(10);
  EXPECT_EQ(ps->particles().back().position, before);  // frozen
  ps->Play();
  engine_->RunFrames(10);
  // Ten frames at one unit per second move it about 0.17 upward.
  EXPECT_GT(ps->particles().back().position.y, before.y + 0.1f);

  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // Three from the burst and one from Emit.
  EXPECT_EQ(ps->particleCount(), 4);  // stopping lets live particles run out
  EXPECT_TRUE(ps->isAlive());
  // With true, the live particles are removed too.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTimeIsStopped) {
  ParticleSystem* scaled = MakeBurst({}, 1, 0.5f);
  ParticleSystem* unscaled = MakeBurst({}, 1, 0.5f);
  unscaled->useUnscaledTime = true;
  // Both bursts are born while time still runs; 40 frames, about 0.67 s, then outlast the lifetime
  // only on the unscaled clock.
  engine_->RunFrame();
  Time::SetTimeScale(0.0f);
  engine_->RunFrames(40);
  // The time scale is global state, so it is put back before anything else runs.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(scaled->particleCount(), 1);
  EXPECT_EQ(unscaled->particleCount(), 0);
}

TEST_F(ParticleTest, GravityDragAndRotationMoveParticles) {
  ParticleSystem* ps = MakeBurst({}, 1, 5.0f);
  ps->gravityModifier = 1.0f;
  ps->rotationSpeed = 90.0f;
  // The first frame only gives birth; the other 60 make up the second.
  engine_->RunFrames(61);  // one second after birth
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // Stepping at 1/60 s strays from the exact fall by about 9.81 / 120 = 0.08, which the tolerance
  // allows for.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.1f);  // stepped once a frame
  EXPECT_NEAR(p.rotation, 90.0f, 0.5f);
  ParticleSystem* slowed = MakeBurst({}, 1, 5.0f);
  slowed->startSpeed = 4.0f;
  slowed->shape.enabled = true;
  slowed->shape.shapeType = ParticleShapeType::Edge;
  // An edge of radius 0 is a single point that still aims the particle straight up.
  slowed->shape.radius = 0.0f;
  slowed->drag = 1.0f;
  engine_->RunFrames(61);
  // Speed falls by a factor of e over a second: under half of what it was.
  EXPECT_NEAR(slowed->particles()[0].velocity.y, 4.0f * std::exp(-1.0f), 0.05f);
}

TEST_F(ParticleTest, QuadsTurnWithTheParticleAndGrowWithSizeOverLifetime) {
  ParticleSystem* ps = MakeBurst({1, 2, 0}, 1, 1.0f);
  ps->startSize = 2.0f;
  ps->startRotation = 90.0f;  // counter-clockwise
  ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 3);
  // At age 0 the curve gives 1, so the square is 2 wide and spans (0, 1) to (2, 3) around the
  // emitter at (1, 2).
  engine_->RunFrame();
  auto q = ps->BuildVertices();
  ASSERT_EQ(q.size(), 4u);
  // The corner that starts at the bottom left ends at the bottom right.
  EXPECT_NEAR(q[0].position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(q[0].position.y, 1.0f, 1e-4f);
  // Corner 2 lies opposite corner 0: the quarter turn takes it from the top right to the top left.
  EXPECT_NEAR(q[2].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(q[2].position.y, 3.0f, 1e-4f);
  engine_->RunFrames(30);  // half its life: twice the size
  q = ps->BuildVertices();
  // The curve gives 2 at half life, so the side is 4; the turn makes the diagonal run to the left,
  // hence the minus sign.
  EXPECT_NEAR(q[2].position.x - q[0].position.x, -4.0f, 0.1f);
  EXPECT_NEAR(q[2].position.y - q[0].position.y, 4.0f, 0.1f);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
  struct Case {
    ParticleShapeType type;
    std::function<void(const Particle&)> check;
  };
  const Case cases[] = {
      {ParticleShapeType::Circle,
       [](const Particle& p) {
         // Rim only (thickness 0): on the circle, moving straight outward.
         EXPECT_NEAR(p.position.magnitude(), 2.0f, 1e-3f);
         EXPECT_NEAR(Vector3::Dot(p.velocity.normalized(), p.position.normalized()), 1.0f, 1e-3f);
       }},
      {ParticleShapeType::Cone,
       [](const Particle& p) {
         EXPECT_LE(std::fabs(p.position.x), 2.0f + 1e-4f);
         EXPECT_FLOAT_EQ(p.position.y, 0.0f);
         // The angle is measured from straight up, so x comes first in atan2.
         const float lean = std::atan2(p.velocity.x, p.velocity.y) / Mathf::Deg2Rad;
         EXPECT_LE(std::fabs(lean), 30.0f + 1e-3f);
         // The lean grows in proportion to the distance from the middle: x = 1 on a base of radius
         // 2 leans 15 degrees.
         EXPECT_NEAR(lean, 30.0f * p.position.x / 2.0f, 1e-2f);  // leans out with the base
       }},
      {ParticleShapeType::Box,
       [](const Particle& p) {
         // Half of the 3 x 1 box on each side of the emitter.
         EXPECT_LE(std::fabs(p.position.x), 1.5f);
         EXPECT_LE(std::fabs(p.position.y), 0.5f);
         EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
       }},
      {ParticleShapeType::Edge,
       [](const Particle& p) {
         EXPECT_LE(std::fabs(p.position.x), 2.0f);
         EXPECT_FLOAT_EQ(p.position.y, 0.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ParticleSystem* ps = MakeBurst({}, 0, 5.0f);
    ps->startSpeed = 1.0f;
    ps->shape.enabled = true;
    ps->shape.shapeType = c.type;
    ps->shape.radius = 2.0f;
    ps->shape.radiusThickness = c.type == ParticleShapeType::Circle ? 0.0f : 1.0f;
    ps->shape.angle = 30.0f;
    ps->shape.boxSize = {3, 1};
    // No frame runs between Emit and the checks, so positions are still those at birth.
    ps->Emit(40);
    ASSERT_EQ(ps->particleCount(), 40);
    // The widest x is tracked because forty particles left at the origin would pass the box and
    // edge limits.
    float spread = 0;
    for (const Particle& p : ps->particles()) {
      c.check(p);
      spread = std::max(spread, std::fabs(p.position.x));
    }
    EXPECT_GT(spread, 0.9f);  // not all in one place
    Object::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleTest, DeathSubEmitterEmitsWhereParticlesDie) {
  ParticleSystem* sub = MakeBurst({}, 0, 1.0f);
  // The sub-emitter must not run by itself, so that its particles can come only from deaths in the
  // other system.
  sub->playOnAwake = false;
  sub->Stop(true);
  sub->simulationSpace = ParticleSystemSimulationSpace::World;
  ParticleSystem* ps = MakeBurst({1, 2, 0}, 3, 0.25f);
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  ps->subEmittersEnabled = true;
  ps->subEmitters = {{sub, ParticleSystemSubEmitterType::Death, 2}};
  // Ten frames are about 0.17 s, before the lifetime of 0.25 s ends; twenty are about 0.33 s,
  // after it.
  engine_->RunFrames(10);
  EXPECT_EQ(sub->particleCount(), 0);
  engine_->RunFrames(10);
  // Three deaths with two particles each; their own lifetime of 1 s keeps them all alive here.
  ASSERT_EQ(sub->particleCount(), 6);
  // The sub-emitter itself stands at the origin, so this position can come only from the dead
  // particle.
  EXPECT_EQ(sub->particles()[0].position, Vector3(1, 2, 0));
}

TEST_F(ParticleTest, SystemsOfTheBuiltInSpritesShareOneDraw) {
  MakeCamera(5, Color::blue());
  for (ParticleSprite s : {ParticleSprite::SoftDot, ParticleSprite::Ring, ParticleSprite::Star}) {
    // The enum value sets the place, one unit apart, with the soft dot at x = -2.
    ParticleSystem* ps = MakeBurst({static_cast<float>(static_cast<int>(s)) - 2.0f, 0, 0}, 50, 1.0f);
    ps->sprite = s;
    ps->startColor.min = ps->startColor.max = Color::white();
  }
  FrameImage img = Frame();
  // Three systems with different sprites still make a single draw call.
  EXPECT_EQ(render_->lastFrameStats().drawCalls, 1);
  EXPECT_TRUE(Near(img.at(Px(-2), 100), Color32(255, 255, 255), 8));  // the dot's centre is solid
  // The probe is inside the 20-pixel quad but outside the dot. Fifty stacked particles would make
  // even a faint alpha there visible.
  EXPECT_TRUE(Near(img.at(Px(-2) + 9, 100 + 9), kBlue, 8));          // and its corner clear
}

TEST_F(ParticleTest, SettingsReadFromADocumentInEveryForm) {
  const char* doc = R"({
    "name": "Puff",
    "components": [{"type": "ParticleSystem", "duration": 0.5, "looping": false, "sortingOrder": 4,
      "startLifetime": [0.4, 0.8], "startSpeed": 2,
      "startSize": {"mode": "Curve", "curve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
                    "curveMultiplier": 0.5},
      "startColor": {"min": "#FF0000", "max": [0, 0, 1, 1]},
      "bursts": [{"time": 0, "count": 12}], "simulationSpace": "World", "sprite": "Ring",
      "shape": {"shapeType": "Circle", "radius": 0.3},
      "colorOverLifetime": {"alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]},
      "sizeOverLifetime": {"keys": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1}]}}]
  })";
  // Declared before the template root so that it is destroyed after it.
  Scene holder("<template>", false);
  auto root = DocumentReader::ReadTemplate(DocumentReader::Parse(doc, "Puff.json"), "Puff.json", &holder);
  GameObject* copy = Instantiate(root.get());
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // An array of two numbers is read as a random range between them.
  EXPECT_EQ(ps->startLifetime.mode, ParticleCurveMode::TwoConstants);
  EXPECT_FLOAT_EQ(ps->startLifetime.constantMax, 0.8f);
  // The curve's value of 3 at time 1, times the multiplier 0.5.
  EXPECT_FLOAT_EQ(ps->startSize.Evaluate(1.0f, 0.0f), 1.5f);
  EXPECT_TRUE(ps->startColor.random);
  EXPECT_EQ(ps->sortingOrder(), 4);
  EXPECT_EQ(ps->shape.shapeType, ParticleShapeType::Circle);
  engine_->RunFrame();
  EXPECT_EQ(ps->particleCount(), 12);
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.lifetime, 0.4f);
    EXPECT_LE(p.lifetime, 0.8f);
    // The start curve gives 1 * 0.5 at time 0. The size over lifetime is not included, or this
    // would be 0.25.
    EXPECT_FLOAT_EQ(p.size, 0.5f);  // emitted at the start of the cycle
  }

  // A curve mode without its curve, a range of three numbers, a colour range without max and an
  // unknown shape name must each throw instead of falling back to a default.
  for (const char* bad : {R"({"startSpeed": {"mode": "Curve", "slope": 1}})", R"({"startSpeed": [1, 2, 3]})",
                          R"({"startColor": {"min": "#FF0000"}})", R"({"shape": {"shapeType": "Sphere"}})"}) {
    SCOPED_TRACE(bad);
    nlohmann::json d = {{"name", "Bad"}, {"components", {nlohmann::json::parse(bad)}}};
    // The type is added here so that each string above holds only the faulty setting.
    d["components"][0]["type"] = "ParticleSystem";
    EXPECT_THROW(DocumentReader::ReadTemplate(d, "Bad.json", &holder), DocumentError);
  }
}
