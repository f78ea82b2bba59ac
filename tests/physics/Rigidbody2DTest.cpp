/*
 * Exercises Rigidbody2D by building bodies with the fixture, changing them, stepping the engine
 * and reading the result back. Many checks turn on the body and its transform being two separate
 * poses. Setting the transform moves the body at once, while setting the body reaches the
 * transform only after a step, and MovePosition and MoveRotation wait for the step themselves.
 * Several tests switch gravity off so that only the change under test can move the body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

// The parameter is the gravity scale. Zero must hold the body still and a negative value must make
// it rise.
class GravityScale : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScale, FallsByTheStepwiseLaw) {
  const float scale = GetParam();
  Rigidbody2D* body = DynamicBox("Body", {0, 100});
  body->SetGravityScale(scale);
  Seconds(1.0f);
  // Box2D integrates velocity first, then position: after n steps of dt the
  // drop is g·scale·dt²·n(n+1)/2.
  const float n = 50, dt = 0.02f;
  // At scale 1 this is 9.81 · 0.0004 · 1275 = 5.003, against 4.905 for the continuous formula, so
  // the stepwise form is needed to meet the tolerance.
  const float drop = 9.81f * scale * dt * dt * n * (n + 1) / 2;
  // The tolerance grows with the distance, as float rounding does over the 50 steps.
  EXPECT_NEAR(body->position().y, 100.0f - drop, 1e-3f * (1 + std::fabs(drop)));
  EXPECT_NEAR(body->velocity().y, -9.81f * scale * n * dt, 1e-3f * (1 + std::fabs(scale)));
  EXPECT_FLOAT_EQ(body->position().x, 0.0f);
  if (scale == 0.0f) {
    EXPECT_EQ(body->position().y, 100.0f);  // floats exactly
    EXPECT_EQ(body->velocity(), Vector2());
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale, ::testing::Values(0.0f, 1.0f, 2.0f, -0.5f));

// The two flags choose which of MovePosition and MoveRotation the test calls. The part that is not
// moved must keep going under its own velocity.
struct MoveCase {
  const char* name;
  RigidbodyType2D type;
  bool position;
  bool rotation;
};

class Move : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Move, LandsExactlyAfterOneStepWithVelocitiesZeroed) {
  const MoveCase& c = GetParam();
  Rigidbody2D* body = DynamicBox("Body", {1, 2});
  body->SetBodyType(c.type);
  // Starting velocities are non-zero so that the test can tell a move that clears them from one
  // that leaves them alone.
  body->SetVelocity({0.5f, 0.25f});
  body->SetAngularVelocity(30.0f);
  const Vector2 target{3.25f, -1.5f};
  const float angle = 37.5f;
  if (c.position) body->MovePosition(target);
  if (c.rotation) body->MoveRotation(angle);
  // Nothing moves before the step.
  EXPECT_EQ(body->position(), Vector2(1, 2));
  EXPECT_EQ(body->rotation(), 0.0f);
  Step(1);
  if (c.position) {
    // The body must hit the target exactly, while the transform is allowed a small rounding error.
    EXPECT_EQ(body->position().x, target.x);
    EXPECT_EQ(body->position().y, target.y);
    EXPECT_EQ(body->velocity().x, 0.0f);
    EXPECT_EQ(body->velocity().y, 0.0f);
    EXPECT_NEAR(body->transform()->position().x, target.x, 1e-6f);
    EXPECT_NEAR(body->transform()->position().y, target.y, 1e-6f);
  } else {
    EXPECT_NE(body->position(), Vector2(1, 2));  // it went on moving by itself
  }
  if (c.rotation) {
    EXPECT_FLOAT_EQ(body->rotation(), angle);
    EXPECT_EQ(body->angularVelocity(), 0.0f);
    EXPECT_NEAR(body->transform()->eulerAngles().z, angle, 1e-3f);
  } else {
    EXPECT_NE(body->rotation(), 0.0f);
  }
  // A second step without a new move goes on from there.
  Step(1);
  // Only a kinematic body stays on the target: its velocity was cleared and gravity does not act
  // on it. A dynamic one starts to fall in this step.
  if (c.type == RigidbodyType2D::Kinematic && c.position) {
    EXPECT_EQ(body->position(), target);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Move,
                         ::testing::Values(MoveCase{"DynamicPosition", RigidbodyType2D::Dynamic, true, false},
                                           MoveCase{"DynamicRotation", RigidbodyType2D::Dynamic, false, true},
                                           MoveCase{"DynamicBoth", RigidbodyType2D::Dynamic, true, true},
                                           MoveCase{"KinematicPosition", RigidbodyType2D::Kinematic, true, false},
                                           MoveCase{"KinematicBoth", RigidbodyType2D::Kinematic, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MovePositionPushesWhatIsInTheWay) {
  Rigidbody2D* pusher = DynamicBox("Pusher", {0, 0});
  pusher->SetBodyType(RigidbodyType2D::Kinematic);
  Rigidbody2D* ball = DynamicCircle("Ball", {1.2f, 0}, 0.25f);
  ball->SetGravityScale(0);
  // The pusher's face is 0.5 ahead of its centre and the ball's near edge starts at 0.95, so they
  // meet during the fifth move. After ten moves the face is at 1.5 and the ball's centre should be
  // near 1.75; the check at 1.7 leaves room for slight overlap.
  for (int i = 1; i <= 10; ++i) {
    pusher->MovePosition({0.1f * i, 0});
    Step(1);
  }
  EXPECT_FLOAT_EQ(pusher->position().x, 1.0f);
  EXPECT_GT(ball->position().x, 1.7f);  // pushed ahead of the pusher's face
}

// Covers both ways a transform can change: directly, and through its parent. Moving the parent by
// -2 takes the child body from x = 5 to x = 3 without a step.
TEST_F(PhysicsTest, SettingTheTransformMovesTheBodyAtOnce) {
  GameObject* parent = Make("Parent", {0, 0});
  Rigidbody2D* body = DynamicBox("Body", {1, 0}, {1, 1}, parent->transform());
  body->transform()->SetPosition({5, 5, 0});
  EXPECT_EQ(body->position(), Vector2(5, 5));
  // Queries see it there before any step.
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), body->GetComponent<BoxCollider2D>());
  parent->transform()->SetPosition({-2, 0, 0});
  EXPECT_EQ(body->position(), Vector2(3, 5));
  body->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_NEAR(body->rotation(), 90.0f, 1e-4f);
}

TEST_F(PhysicsTest, PositionSetterMovesTheBodyAndTheTransformFollowsAfterTheStep) {
  Rigidbody2D* body = DynamicBox("Body", {0, 0});
  body->SetGravityScale(0);
  body->SetPosition({4, 1});
  body->SetRotation(45);
  EXPECT_EQ(body->position(), Vector2(4, 1));
  // The transform still holds the old pose here, since the step is what writes the body's pose
  // back.
  EXPECT_EQ(Vector2(body->transform()->position()), Vector2(0, 0));
  Step(1);
  EXPECT_NEAR(body->transform()->position().x, 4, 1e-6f);
  EXPECT_NEAR(body->transform()->eulerAngles().z, 45, 1e-3f);
}

// The parent falls about 5 units while the child turns in place at 90 degrees per second. If the
// child's transform were written first, the later write to the parent would drag it down, and its
// y would no longer read 10.
TEST_F(PhysicsTest, ChildBodiesAreWrittenAfterTheirParents) {
  Rigidbody2D* parent = DynamicBox("Parent", {0, 10});
  Rigidbody2D* child = DynamicBox("Child", {3, 10}, {1, 1}, parent->transform());
  // Kinematic, so gravity leaves the child alone and only its own spin changes its pose.
  child->SetBodyType(RigidbodyType2D::Kinematic);
  child->SetAngularVelocity(90);
  Seconds(1.0f);
  EXPECT_LT(parent->position().y, 6.0f);
  // The child is a body of its own: the parent's fall does not carry it.
  EXPECT_NEAR(child->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 0.05f);
  EXPECT_NEAR(child->rotation(), 90.0f, 0.05f);
}

TEST_F(PhysicsTest, MassAndCentreComeFromColliders) {
  GameObject* go = Make("Body", {0, 0});
  auto* body = go->AddComponent<Rigidbody2D>();
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({2, 1});
  box->SetDensity(2);
  // Mass is area times density: 2 · 1 · 2 = 4.
  EXPECT_NEAR(body->mass(), 4.0f, 1e-4f);
  EXPECT_EQ(body->centerOfMass(), Vector2(0, 0));
  box->SetOffset({1, 0});
  EXPECT_NEAR(body->centerOfMass().x, 1.0f, 1e-5f);
  const float inertia = body->inertia();
  // A box has inertia m(w² + h²)/12 about its own centre, here 4 · 5 / 12 = 1.667. The offset does
  // not enter into it.
  EXPECT_NEAR(inertia, 4.0f * (4 + 1) / 12.0f, 1e-3f);

  body->SetCenterOfMass({0, 0.5f});
  EXPECT_EQ(body->centerOfMass(), Vector2(0, 0.5f));
  EXPECT_NEAR(body->inertia(), inertia, 1e-4f);  // about the centre, kept
  EXPECT_NEAR(body->mass(), 4.0f, 1e-4f);
  // A set centre survives collider changes and rotation locks.
  auto* extra = go->AddComponent<CircleCollider2D>();
  // A new collider and a change of the rotation lock both affect mass data, so either could put
  // back the centre computed from the shapes.
  extra->SetRadius(0.1f);
  body->SetFreezeRotation(true);
  body->SetFreezeRotation(false);
  EXPECT_EQ(body->centerOfMass(), Vector2(0, 0.5f));
  EXPECT_NEAR(body->worldCenterOfMass().y, 0.5f, 1e-5f);
}

// Reads a child body in Awake, before the child's own components woke.
class MassProbe : public Behaviour {
 public:
  // This value and the centre's starting value can't come from the test's body, so they show when
  // Awake did not run or found no child body.
  float mass = -1;
  Vector2 centre{-9, -9};
  bool deactivateChild = false;
  void Awake() override {
    auto* rb = GetComponentInChildren<Rigidbody2D>();
    if (!rb) return;
    mass = rb->mass();
    // Shifts the centre relative to what it reads, so the result is right only if the child's
    // collider offset was already counted.
    rb->SetCenterOfMass(rb->centerOfMass() + Vector2(0, 0.25f));
    centre = rb->centerOfMass();
    // Comes last, so the body has already been read and changed when its object is switched off
    // before waking.
    if (deactivateChild) rb->gameObject()->SetActive(false);
  }
};

// The parameter tells the probe whether to deactivate the child from within the parent's Awake.
class EarlyBody : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EarlyBody, ParentAwakeSeesTheChildBodyComplete) {
  ComponentRegistry::Register<MassProbe>("MassProbe");
  GameObject* root = Make("Root", {0, 0});
  // Kept inactive while the tree is built. Otherwise the probe would wake as soon as it was added,
  // before the child existed.
  root->SetActive(false);
  auto* probe = root->AddComponent<MassProbe>();
  probe->deactivateChild = GetParam();
  GameObject* child = Make("Segment", {0, 2}, root->transform());
  auto* rb = child->AddComponent<Rigidbody2D>();
  auto* box = child->AddComponent<BoxCollider2D>();
  box->SetSize({2, 2});
  box->SetOffset({0.5f, 0});
  root->SetActive(true);  // wakes the tree: the probe first

  // A 2 by 2 box gives mass 4, and its offset gives the centre (0.5, 0), which the probe then
  // raises to (0.5, 0.25).
  EXPECT_NEAR(probe->mass, 4.0f, 1e-4f);
  EXPECT_NEAR(probe->centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(probe->centre.y, 0.25f, 1e-5f);
  if (!GetParam()) {
    EXPECT_EQ(rb->attachedColliders().size(), 1u);
    EXPECT_EQ(box->shapeCount(), 1);
    EXPECT_EQ(rb->centerOfMass(), Vector2(0.5f, 0.25f));
    Seconds(0.5f);
    // 25 steps drop it by about 1.28, from 2 to about 0.72.
    EXPECT_LT(rb->position().y, 1.0f);  // it simulates
  } else {
    // Made early, never enabled: gone from the world by the next step.
    Step(1);
    EXPECT_FALSE(rb->InWorld());
    EXPECT_FALSE(box->InWorld());
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 2}), nullptr);
    EXPECT_TRUE(world->bodies().empty());
    // Activating the child later must bring it into the world with the centre the probe set while
    // it was still asleep.
    child->SetActive(true);
    EXPECT_TRUE(rb->InWorld());
    EXPECT_EQ(rb->centerOfMass(), Vector2(0.5f, 0.25f));
  }
}

INSTANTIATE_TEST_SUITE_P(ChildStays, EarlyBody, ::testing::Bool());

// Pushes each body along the axis it has locked. The spinner gets a turning impulse that must have
// no effect, and the rail gets a sideways velocity that must not move it while it falls freely.
TEST_F(PhysicsTest, ConstraintsHoldTheirAxes) {
  Ground();
  Rigidbody2D* spinner = DynamicBox("Spinner", {-5, 3});
  spinner->SetGravityScale(0);
  spinner->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  spinner->AddTorque(50, ForceMode2D::Impulse);
  Rigidbody2D* rail = DynamicBox("Rail", {5, 3});
  rail->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  rail->SetVelocity({3, 0});
  Seconds(1.0f);
  EXPECT_EQ(spinner->rotation(), 0.0f);
  EXPECT_EQ(spinner->angularVelocity(), 0.0f);
  EXPECT_FLOAT_EQ(rail->position().x, 5.0f);
  // A unit box resting on the ground at y = 0 has its centre at 0.5. The fall of 2.5 takes about
  // 0.7 s, so it has landed by now.
  EXPECT_NEAR(rail->position().y, 0.5f, 0.05f);  // y stays free: it fell and landed
}

// Looks through three kinds of query: a ray within the plane, a ray along z through the plane, and
// a point test on the collider itself. The body must be absent from them while not simulated, and
// the two rays must find it again straight after it is switched back on, before a step.
TEST_F(PhysicsTest, NotSimulatedKeepsItsPlaceAndLeavesQueries) {
  Rigidbody2D* body = DynamicBox("Body", {0, 3});
  body->SetSimulated(false);
  Seconds(1.0f);
  EXPECT_EQ(body->position(), Vector2(0, 3));
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}));
  EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({0, 3, -10}, {0, 0, 1})));
  EXPECT_FALSE(body->GetComponent<BoxCollider2D>()->OverlapPoint({0, 3}));
  body->SetSimulated(true);
  EXPECT_TRUE(Physics2D::GetRayIntersection(Ray({0, 3, -10}, {0, 0, 1})));
  EXPECT_TRUE(Physics2D::Raycast({0, 10}, {0, -1}));
  Seconds(0.5f);
  EXPECT_LT(body->position().y, 2.0f);
}

TEST_F(PhysicsTest, ForcesAndImpulses) {
  Rigidbody2D* body = DynamicBox("Body", {0, 0}, {2, 1});  // mass 2
  body->SetGravityScale(0);
  body->AddForce({0, 3}, ForceMode2D::Impulse);
  // An impulse changes velocity by impulse over mass without waiting for a step: 3 / 2 = 1.5.
  EXPECT_NEAR(body->velocity().y, 1.5f, 1e-5f);  // at once
  body->AddForce({10, 0});
  Step(1);
  // A plain force acts during the next step: 10 / 2 · 0.02 = 0.1. The value stays at 0.1 after the
  // second step, which shows that the force was cleared and not applied again.
  EXPECT_NEAR(body->velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);  // over one step only
  Step(1);
  EXPECT_NEAR(body->velocity().x, 0.1f, 1e-5f);
}

// A quarter turn sends local x to world y and local y to world -x. GetRelativePoint goes from
// local to world and GetPoint goes back, so world (0, 2) becomes local (2, 0). No step is needed
// after SetRotation.
TEST_F(PhysicsTest, DirectionsFollowTheRotation) {
  Rigidbody2D* body = DynamicBox("Body", {0, 0});
  body->SetRotation(90);
  EXPECT_NEAR(body->right().x, 0, 1e-6f);
  EXPECT_NEAR(body->right().y, 1, 1e-6f);
  EXPECT_NEAR(body->up().x, -1, 1e-6f);
  EXPECT_NEAR(body->up().y, 0, 1e-6f);
  EXPECT_NEAR(body->GetRelativePoint({1, 0}).y, 1, 1e-6f);
  EXPECT_NEAR(body->GetPoint({0, 2}).x, 2, 1e-6f);
}

// A disabled body is out of the world, so its velocities have to be readable without it and be
// handed back when it is enabled again.
TEST_F(PhysicsTest, ValuesSurviveDisableAndEnable) {
  Rigidbody2D* body = DynamicBox("Body", {0, 0});
  body->SetGravityScale(0);
  body->SetVelocity({2, 0});
  body->SetAngularVelocity(45);
  body->SetEnabled(false);
  EXPECT_FALSE(body->InWorld());
  EXPECT_EQ(body->velocity(), Vector2(2, 0));
  body->SetEnabled(true);
  EXPECT_EQ(body->velocity(), Vector2(2, 0));
  EXPECT_NEAR(body->angularVelocity(), 45, 1e-4f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefused) {
  Rigidbody2D* body = DynamicBox("Body", {1, 1});
  body->SetGravityScale(0);
  Log::Clear();
  body->SetPosition({NAN, 0});
  body->MovePosition({0, INFINITY});
  body->SetVelocity({NAN, NAN});
  body->transform()->SetPosition({NAN, 0, 0});
  // A refused MovePosition would show only during a step, so the pose is checked after stepping.
  Step(2);
  EXPECT_EQ(body->position(), Vector2(1, 1));
  EXPECT_EQ(body->velocity(), Vector2(0, 0));
  // The message starts with the object's name, so a log reader can find the culprit.
  EXPECT_TRUE(Log::Contains("Body: Rigidbody2D position must be finite"));
  EXPECT_TRUE(Log::Contains("Body: transform set to a non-finite pose; its body stays where it was"));
}

TEST_F(PhysicsTest, WakesWhenGravityComesBack) {
  Rigidbody2D* body = DynamicBox("Body", {0, 5});
  body->SetGravityScale(0);
  Seconds(1.5f);  // long enough to fall asleep in the air
  EXPECT_FALSE(body->IsAwake());
  // A sleeping body is skipped by the simulation, so changing the gravity scale has to wake it or
  // it would hang in the air.
  body->SetGravityScale(1);
  Seconds(0.5f);
  EXPECT_LT(body->position().y, 4.5f);
}

}  // namespace
