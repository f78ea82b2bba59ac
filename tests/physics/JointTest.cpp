#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

constexpr float kPi = 3.1415927f;
const PhysicsMaterial2D kGrip{1.0f, 0.0f};

struct Cart {
  Rigidbody2D* chassis;
  std::vector<HingeJoint2D*> hinges;
  std::vector<Rigidbody2D*> wheels;
};

// A chassis on two wheels of radius 0.5. With hingesOnWheels the hinge sits
// on each wheel and connects to the chassis (as a vehicle template does);
// otherwise both hinges sit on the chassis and connect to the wheels.
Cart MakeCart(const std::string& name, Vector2 at, bool hingesOnWheels, bool motor, float degreesPerSecond) {
  Cart cart;
  GameObject* c = PhysicsTest::Make(name, at);
  cart.chassis = c->AddComponent<Rigidbody2D>();
  auto* box = c->AddComponent<BoxCollider2D>();
  box->SetSize({2.0f, 0.4f});
  box->SetSharedMaterial(kGrip);
  for (float x : {-0.8f, 0.8f}) {
    GameObject* w = PhysicsTest::Make(name + "Wheel", at + Vector2(x, -0.5f), c->transform());
    auto* rb = w->AddComponent<Rigidbody2D>();
    auto* circle = w->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetSharedMaterial(kGrip);
    HingeJoint2D* hinge = hingesOnWheels ? w->AddComponent<HingeJoint2D>() : c->AddComponent<HingeJoint2D>();
    if (hingesOnWheels) {
      hinge->SetConnectedBody(cart.chassis);
      hinge->SetConnectedAnchor({x, -0.5f});  // the wheel's place on the chassis
    } else {
      hinge->SetAnchor({x, -0.5f});
      hinge->SetConnectedBody(rb);
    }
    hinge->SetMotor({degreesPerSecond, 1000.0f});
    hinge->SetUseMotor(motor);
    cart.hinges.push_back(hinge);
    cart.wheels.push_back(rb);
  }
  return cart;
}

struct RollCase {
  const char* name;
  bool hingesOnWheels;
  float direction;
};

class MotorisedWheel : public PhysicsTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(MotorisedWheel, RollsOneUnitPerSecond) {
  GameObject* ground = Ground(0.0f, 200.0f);
  ground->GetComponent<BoxCollider2D>()->SetSharedMaterial(kGrip);
  // speed ÷ (2π r) × 360 with speed 1 and r 0.5: 360/π degrees per second.
  Cart cart = MakeCart("Cart", {0, 1.0f}, GetParam().hingesOnWheels, true, 360.0f / kPi);
  for (auto* h : cart.hinges) ASSERT_TRUE(h->InWorld());
  Seconds(1.0f);  // settle and get up to speed
  const float x0 = cart.chassis->position().x;
  Seconds(2.0f);
  const float speed = (cart.chassis->position().x - x0) / 2.0f;
  EXPECT_NEAR(speed, GetParam().direction, 0.02f);
  EXPECT_NEAR(cart.hinges[0]->jointSpeed(), 360.0f / kPi, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Setups, MotorisedWheel,
                         ::testing::Values(RollCase{"HingeOnWheelDrivesRight", true, 1.0f},
                                           RollCase{"HingeOnChassisDrivesLeft", false, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BrakeHoldsWhileAnUnpoweredWheelRolls) {
  // A 12° slope going down to the right.
  GameObject* slope = Make("Slope", {0, 0});
  slope->transform()->SetRotation(Quaternion::Euler(0, 0, -12));
  auto* box = slope->AddComponent<BoxCollider2D>();
  box->SetSize({60, 1});
  box->SetSharedMaterial(kGrip);
  const float rad = 12 * kPi / 180;
  auto onSlope = [&](float along) { return Vector2(along * std::cos(rad), -along * std::sin(rad)) + Vector2(0, 1.6f); };
  Cart braked = MakeCart("Braked", onSlope(-6), true, true, 0.0f);  // motor on, speed 0
  Cart free = MakeCart("Free", onSlope(6), true, false, 0.0f);      // motor off
  Seconds(0.5f);
  const Vector2 b0 = braked.chassis->position(), f0 = free.chassis->position();
  Seconds(2.0f);
  EXPECT_LT(Vector2::Distance(braked.chassis->position(), b0), 0.05f);
  EXPECT_NEAR(braked.hinges[0]->jointSpeed(), 0.0f, 1.0f);
  EXPECT_GT(free.chassis->position().x - f0.x, 1.5f);

  // Braking the free cart: a running motor at speed 0 holds it.
  for (auto* h : free.hinges) {
    h->SetUseMotor(true);
    h->SetMotor({0.0f, 1000.0f});
  }
  Seconds(2.0f);  // it pitches forward on the hard stop and rocks back
  const Vector2 f1 = free.chassis->position();
  Seconds(1.0f);
  EXPECT_LT(Vector2::Distance(free.chassis->position(), f1), 0.05f);
}

TEST_F(PhysicsTest, WeldHoldsAndADisabledWeldLetsGo) {
  Rigidbody2D* a = DynamicBox("A", {0, 0});
  a->SetGravityScale(0);  // only B pulls
  Rigidbody2D* b = DynamicBox("B", {1.5f, 0});
  auto* weld = b->gameObject()->AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(a);
  ASSERT_TRUE(weld->InWorld());
  Seconds(1.0f);
  EXPECT_LT(a->position().y, -1.0f);  // carried along
  EXPECT_NEAR(Vector2::Distance(a->position(), b->position()), 1.5f, 0.01f);
  EXPECT_NEAR(b->rotation() - a->rotation(), 0.0f, 0.5f);

  weld->SetEnabled(false);
  EXPECT_FALSE(weld->InWorld());
  Seconds(1.0f);
  const float apart = Vector2::Distance(a->position(), b->position());
  EXPECT_GT(apart, 4.0f);  // B fell away by about g/2

  // Welded again, in the pose they have now.
  weld->SetEnabled(true);
  Seconds(1.0f);
  EXPECT_NEAR(Vector2::Distance(a->position(), b->position()), apart, 0.02f);
}

TEST_F(PhysicsTest, HingeWithoutConnectedBodyPinsToTheWorld) {
  Rigidbody2D* bob = DynamicCircle("Bob", {2, 0}, 0.2f);
  auto* pin = bob->gameObject()->AddComponent<HingeJoint2D>();
  pin->SetAnchor({-2, 0});
  EXPECT_EQ(pin->connectedAnchor(), Vector2(0, 0));  // worked out in world space
  Seconds(1.0f);
  EXPECT_NEAR(bob->position().magnitude(), 2.0f, 0.01f);
  EXPECT_LT(bob->position().y, -1.0f);
}

TEST_F(PhysicsTest, JointsFollowTheirBodies) {
  Rigidbody2D* a = DynamicBox("A", {0, 0});
  Rigidbody2D* b = DynamicBox("B", {1, 0});
  auto* weld = b->gameObject()->AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(a);
  ASSERT_TRUE(weld->InWorld());
  a->SetEnabled(false);  // the connected body leaves
  EXPECT_FALSE(weld->InWorld());
  a->SetEnabled(true);  // and comes back: so does the joint
  EXPECT_TRUE(weld->InWorld());
  Object::DestroyImmediate(a->gameObject());
  EXPECT_FALSE(weld->InWorld());
  Seconds(0.5f);  // the joint is idle, not tied to the world
  EXPECT_FALSE(weld->InWorld());
  EXPECT_LT(b->position().y, -0.5f);
}

TEST_F(PhysicsTest, JointNeedsABodyOnItsObject) {
  Log::Clear();
  GameObject* go = Make("Loose", {0, 0});
  auto* hinge = go->AddComponent<HingeJoint2D>();
  EXPECT_FALSE(hinge->InWorld());
  EXPECT_TRUE(Log::Contains("Loose: HingeJoint2D needs a Rigidbody2D on its object"));
  go->AddComponent<Rigidbody2D>();
  EXPECT_TRUE(hinge->InWorld());  // the new body picks it up
}

}  // namespace
