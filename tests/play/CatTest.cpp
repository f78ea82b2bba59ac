/*
 * Puts whole vehicles into a simulated 2D physics world and checks how their driving state, wheel
 * motors and contact counts change from step to step. A typical test lays out ground, creates or
 * lands a vehicle, gives it an order such as BeginMove, Goal or Reset, runs a number of steps and
 * compares position, state and motor settings. One step is 0.02 s, so 50 steps make a second.
 * Gimmicks hear about contacts only once Initialize has been called on the vehicle, so the tests
 * that expect such calls do that before any contact can happen.
 */
#include "game/play/Cat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "game/play/GimmickParent.h"
#include "tests/play/PlayWorld.h"

namespace {
using play_test::PlayWorld;

TEST(WheelMotor, SpeedRollsTheRimAtTheDrivingSpeed) {
  struct Case {
    float speed, radius, degreesPerSecond;
  } cases[] = {
      {1.0f, 0.5f, 360.0f / std::numbers::pi_v<float>},  // about 114.6
      {2.0f, 0.5f, 720.0f / std::numbers::pi_v<float>},
      {1.0f, 0.25f, 720.0f / std::numbers::pi_v<float>},
      {0.0f, 0.5f, 0.0f},
      {1.0f, 0.0f, 0.0f},  // a wheel without radius is not driven
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Wheel::MotorSpeedFor(c.speed, c.radius), c.degreesPerSecond, 1e-3f) << c.speed << " " << c.radius;
  // A plain literal for the first row, so the result does not rest on the pi expression alone.
  EXPECT_NEAR(Wheel::MotorSpeedFor(1.0f, 0.5f), 114.59156f, 1e-3f);
}

class CatTest : public PlayWorld {};

TEST_F(CatTest, CreationMeasuresTheVehicleAndSeatsTheHinges) {
  Ground();
  Cat* cat = Vehicle({0, 3});
  ASSERT_NE(cat, nullptr);
  EXPECT_TRUE(cat->IsValid());
  EXPECT_EQ(cat->state, CarState::Stop);
  EXPECT_EQ(cat->allBodies.size(), 4u);
  EXPECT_EQ(cat->frontWheelOffset, Vector3(0.25f, -0.25f, 0.0f));
  EXPECT_FLOAT_EQ(cat->moveSpeed, cat->defaultMoveSpeed);
  for (const Ref<Wheel>& w : cat->wheels) {
    ASSERT_TRUE(w);
    const Vector3 local = w->transform()->localPosition();
    // The joint's anchor on the connected body has to match the place the wheel has in the
    // template, or the hinge would pull the wheel away from it.
    EXPECT_EQ(w->wheelJoint->connectedAnchor(), Vector2(local.x, local.y));
    EXPECT_FLOAT_EQ(w->Radius(), 0.25f);
  }
}

TEST_F(CatTest, CentreOfMassIsRaisedOnBothSegments) {
  // The tuning field must be in place before creation: patch the template.
  auto tmpl = engine->assets().Load<TemplateAsset>("Vehicles/Test");
  ASSERT_NE(tmpl, nullptr);
  tmpl->root()->GetComponent<Cat>()->centerOfMassOffsetY = 0.3f;
  Cat* cat = Instantiate(tmpl->root()->GetComponent<Cat>(), Vector3(0, 3, 0), Quaternion::identity());
  EXPECT_EQ(cat->Front()->centerOfMass(), Vector2(0.0f, 0.3f));
  EXPECT_EQ(cat->Back()->centerOfMass(), Vector2(0.0f, 0.3f));
  // The offset is kept twice, on the bodies and in the vehicle's own fields, and both copies must
  // agree.
  EXPECT_EQ(cat->centerOfMassFront, Vector2(0.0f, 0.3f));
  EXPECT_EQ(cat->centerOfMassBack, Vector2(0.0f, 0.3f));
}

TEST_F(CatTest, TemplateWithoutEnoughBodiesIsReportedAndInert) {
  auto tmpl = engine->assets().Load<TemplateAsset>("Vehicles/Test");
  ASSERT_NE(tmpl, nullptr);
  // Two of the four required bodies are dropped. Instantiate still returns an object, but IsValid
  // is false and the error names the field.
  tmpl->root()->GetComponent<Cat>()->carBodies.resize(2);
  Cat* cat = Instantiate(tmpl->root()->GetComponent<Cat>(), Vector3(0, 3, 0), Quaternion::identity());
  EXPECT_FALSE(cat->IsValid());
  bool named = false;
  // Searches all recent entries, since the error need not be the last one logged.
  for (const LogEntry& e : Log::Recent())
    named |= e.level == LogLevel::Error && e.text.find("carBodies needs 4 entries") != std::string::npos;
  EXPECT_TRUE(named);
  // Nothing it is asked to do may crash.
  cat->BeginMove();
  cat->BeginDrawMove(Shared(StraightPath({2, 0}, 20)), nullptr, false);
  cat->BeginDrawMove(Shared(Cat::Path{}), nullptr, false);  // and a path without points
  cat->Goal();
  cat->Reset();
  // The per-step updates have to cope with the incomplete vehicle too, not just the direct calls
  // above.
  Steps(5);
}

TEST_F(CatTest, DrivesAtItsSpeedOnFlatGround) {
  Ground();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  cat->BeginMove();
  EXPECT_EQ(cat->state, CarState::Move);
  for (const Ref<Wheel>& w : cat->wheels) {
    EXPECT_TRUE(w->wheelJoint->useMotor());
    // Speed 1 on a wheel of radius 0.25 is 4 rad/s, about 229 degrees per second.
    EXPECT_FLOAT_EQ(w->wheelJoint->motor().motorSpeed, Wheel::MotorSpeedFor(1.0f, 0.25f));
  }
  Steps(50);  // get up to speed
  const float x0 = cat->FrontPosition().x;
  Steps(100);  // two seconds
  // 100 steps of 0.02 s at speed 1 should cover 2 units; the tolerance allows 10 percent for slip
  // and settling.
  EXPECT_NEAR(cat->FrontPosition().x - x0, 2.0f, 0.2f);
  EXPECT_EQ(cat->state, CarState::Move);
}

TEST_F(CatTest, BrakeHoldsTheWheelsAndStopFreesThem) {
  // A 12 degree slope falling to the left; the vehicle sits on it.
  const float angle = 12.0f;
  Box({0, -0.5f}, {60, 1}, angle);
  struct Case {
    bool brake;
    bool motorOn;
    bool rolls;
  } cases[] = {{true, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    Cat* cat = Vehicle({0, 1.2f});
    ASSERT_NE(cat, nullptr);
    // The vehicle must rest on the slope before it gets its order, otherwise the measured distance
    // would include the drop.
    ASSERT_GT(StepsUntil([&] { return cat->IsOnObject(); }), 0);
    cat->BeginMove();
    Steps(5);
    if (c.brake)
      cat->Brake();
    else
      cat->StopMove();
    // Half a second to settle after the order; the distance is then taken over the next 1.5 s.
    Steps(25);
    const float x0 = cat->FrontPosition().x;
    Steps(75);
    const float moved = std::abs(cat->FrontPosition().x - x0);
    for (const Ref<Wheel>& w : cat->wheels) {
      EXPECT_EQ(w->wheelJoint->useMotor(), c.motorOn) << c.brake;
      // The target speed is 0 in both cases. What differs is whether the motor is on: a running
      // motor with target 0 resists rotation, a switched-off one lets the wheel spin.
      EXPECT_FLOAT_EQ(w->wheelJoint->motor().motorSpeed, 0.0f);
    }
    EXPECT_EQ(cat->state, c.brake ? CarState::Move : CarState::Stop) << "Brake leaves the state alone";
    if (c.rolls)
      EXPECT_GT(moved, 0.5f) << "free wheels roll down the slope";
    else
      EXPECT_LT(moved, 0.02f) << "braked wheels hold";
    // Removed at once, so the next case can place its vehicle on the same spot without hitting
    // this one.
    Object::DestroyImmediate(cat->gameObject());
  }
}

TEST_F(CatTest, DrivingOffALedgeStaysInMoveWithoutRighting) {
  // A ledge at y = 4 ending at x = 1 over flat ground.
  Ground(-50, 50, 0);
  Box({-4, 3.5f}, {10, 1}, 0.0f, "Ledge");
  Cat* cat = Landed({-1.5f, 4 + play_test::kRideHeight + 0.05f});
  ASSERT_NE(cat, nullptr);
  cat->BeginMove();
  // From x = -1.5 the edge at x = 1 is about 2.5 s away at speed 1; 300 steps allow 6 s.
  ASSERT_GT(StepsUntil([&] { return !cat->IsOnObject(); }, 300), 0);
  int airborne = 0;
  float maxTilt = 0;
  while (!cat->IsOnObject() && airborne < 200) {
    EXPECT_EQ(cat->state, CarState::Move);
    // DeltaAngle gives the signed shortest turn, so a rotation of 350 degrees counts as a tilt of
    // 10.
    maxTilt = std::max(maxTilt, std::abs(Mathf::DeltaAngle(0.0f, cat->Front()->rotation())));
    Steps(1);
    ++airborne;
  }
  EXPECT_GT(airborne, 10);
  EXPECT_EQ(cat->state, CarState::Move);
  // Nose-down from the ledge: nothing turns it back while it falls.
  EXPECT_GT(maxTilt, 5.0f);
}

TEST_F(CatTest, OnlyAFlyingVehicleTurnsTowardTheGroundNormal) {
  // The ground below is a 20 degree slope; both vehicles start level, 6 up.
  Box({0, -0.5f}, {80, 1}, 20.0f);
  struct Case {
    CarState state;
    bool rights;
  } cases[] = {{CarState::Flying, true}, {CarState::Move, false}};
  for (const Case& c : cases) {
    Cat* cat = Vehicle({0, 6});
    ASSERT_NE(cat, nullptr);
    cat->state = c.state;
    // Without gravity the vehicle stays clear of the slope for all 150 steps, so no contact can
    // turn it or end the flight.
    for (const Ref<Rigidbody2D>& b : cat->allBodies) b->SetGravityScale(0.0f);  // hover above the slope
    Steps(150);
    const float angle = Mathf::DeltaAngle(0.0f, cat->Front()->rotation());
    if (c.rights) {
      EXPECT_NEAR(angle, 20.0f, 0.5f) << "turns counter-clockwise to the slope's normal";
      EXPECT_EQ(cat->state, CarState::Flying);
    } else {
      EXPECT_NEAR(angle, 0.0f, 0.5f);
    }
    Object::DestroyImmediate(cat->gameObject());
  }
}

TEST_F(CatTest, FlyingOverNothingTurnsUpright) {
  Cat* cat = Vehicle({0, 6}, -40.0f);
  ASSERT_NE(cat, nullptr);
  cat->state = CarState::Flying;
  for (const Ref<Rigidbody2D>& b : cat->allBodies) b->SetGravityScale(0.0f);
  // The start tilt is -40 degrees, which is clockwise, so the velocity that turns it back is
  // positive.
  Steps(1);
  // angleReturnMagnification 2: 40 degrees of tilt turn back at about 80 deg/s.
  EXPECT_NEAR(cat->Front()->angularVelocity(), 80.0f, 8.0f);
  Steps(80);
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, cat->Front()->rotation()), 0.0f, 1.0f);
}

TEST_F(CatTest, LandingFromFlightDrivesAndRespawnWaitsForTheGround) {
  Ground();
  struct Case {
    void (*put)(Cat*);
  } cases[] = {{[](Cat* c) { c->state = CarState::Flying; }}, {[](Cat* c) { c->Respawn(); }}};
  for (const Case& c : cases) {
    Cat* cat = Vehicle({0, 2});
    ASSERT_NE(cat, nullptr);
    c.put(cat);
    // Remembers whichever waiting state the case produced, so one loop can check both ways of
    // getting there.
    const CarState waiting = cat->state;
    for (const Ref<Wheel>& w : cat->wheels) EXPECT_FALSE(w->wheelJoint->useMotor());
    int airborne = 0;
    for (; !cat->IsOnObject() && airborne < 200; ++airborne) {
      // Checked before each step: the step that brings the contact may change the state, and the
      // loop ends before checking again.
      EXPECT_EQ(cat->state, waiting);
      Steps(1);
    }
    // Makes sure there was a real airborne phase, so the checks in the loop did run.
    ASSERT_GT(airborne, 5);
    // The frame whose physics step made the contact also ran the state machine.
    EXPECT_EQ(cat->state, CarState::Move);
    for (const Ref<Wheel>& w : cat->wheels) EXPECT_TRUE(w->wheelJoint->useMotor());
    Object::DestroyImmediate(cat->gameObject());
  }
}

// Records what the vehicle tells it.
class RecordingGimmick : public GimmickParent {
 public:
  std::vector<std::string> calls;
  std::vector<PartType> parts;
  void TriggerEnter(Cat*, Collider2D*, PartType p) override { Record("TriggerEnter", p); }
  void TriggerExit(Cat*, Collider2D*, PartType p) override { Record("TriggerExit", p); }
  void CollisionEnter(Cat*, const Collision2D&, PartType p) override { Record("CollisionEnter", p); }
  void CollisionExit(Cat*, const Collision2D&, PartType p) override { Record("CollisionExit", p); }

 private:
  // Appends to both lists together, so calls[i] and parts[i] describe the same event.
  void Record(const char* what, PartType p) {
    calls.emplace_back(what);
    parts.push_back(p);
  }
};

TEST_F(CatTest, TriggerGimmickHearsOneEnterAndOneExitPerPass) {
  Ground();
  GameObject* zone = Box({3, 1}, {1, 2}, 0.0f, "Zone");
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* gimmick = zone->AddComponent<RecordingGimmick>();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  // Without this the contacts would not reach the gimmick at all.
  cat->Initialize(nullptr, nullptr);
  cat->BeginMove();
  int most = 0;
  ASSERT_GT(StepsUntil([&] {
              // The condition doubles as a probe: it samples the overlap count on each evaluation
              // to find the peak. The zone ends at x = 3.5, so stopping at 5.5 leaves room for the
              // back to get out too.
              most = std::max(most, cat->triggerStayGimmicks.Count(gimmick));
              return cat->FrontPosition().x > 5.5f;
            }, 600),
            0);
  Steps(20);
  EXPECT_EQ(most, 4) << "both segments and both wheels overlapped the zone at once";
  EXPECT_EQ(gimmick->calls, (std::vector<std::string>{"TriggerEnter", "TriggerExit"}));
  // The front enters first and the back leaves last.
  EXPECT_EQ(gimmick->parts, (std::vector<PartType>{PartType::Front, PartType::Back}));
  // A gimmick whose count falls to zero is removed from the collection, not kept with a count of
  // 0.
  EXPECT_EQ(cat->triggerStayGimmicks.size(), 0u);
}

TEST_F(CatTest, CollisionGimmickCountsEveryBodyOnIt) {
  // The vehicle lands on a gimmick slab (a ledge 2 up) and drives off its end.
  Ground();
  GameObject* slab = Box({0, 1.5f}, {6, 1}, 0.0f, "Slab");
  auto* gimmick = slab->AddComponent<RecordingGimmick>();
  Cat* cat = Vehicle({0, 2 + play_test::kRideHeight + 0.05f});
  ASSERT_NE(cat, nullptr);
  cat->Initialize(nullptr, nullptr);
  int most = 0;
  auto watch = [&] { most = std::max(most, cat->collisionStayGimmicks.Count(gimmick)); };
  // The comma operator takes a sample first and then returns the stop condition.
  ASSERT_GT(StepsUntil([&] { return watch(), cat->IsOnObject(); }), 0);
  Steps(10);
  watch();
  EXPECT_EQ(gimmick->calls, std::vector<std::string>{"CollisionEnter"});
  cat->BeginMove();
  ASSERT_GT(StepsUntil([&] { return watch(), cat->FrontPosition().y < 1.0f; }, 800), 0);
  // The count follows bodies, not events: the second wheel raises it to 2 without a second
  // CollisionEnter, and CollisionExit waits until both have left.
  EXPECT_EQ(most, 2) << "both wheels on the slab";
  EXPECT_EQ(gimmick->calls, (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
  EXPECT_EQ(gimmick->parts.back(), PartType::Back) << "the back wheel leaves last";
}

TEST_F(CatTest, ContactsBeforeInitializeAreCountedButNotReported) {
  Ground();
  // The zone covers x from -2 to 2, so the vehicle comes down inside it, before any Initialize.
  GameObject* zone = Box({0, 0.5f}, {4, 2}, 0.0f, "Zone");
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* gimmick = zone->AddComponent<RecordingGimmick>();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  EXPECT_TRUE(cat->IsOnObject());
  EXPECT_TRUE(gimmick->calls.empty());
  EXPECT_EQ(cat->triggerStayGimmicks.size(), 0u);
}

TEST_F(CatTest, GoalWhileDrivingBrakesAndHopsWhileBothWheelsTouch) {
  Ground();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  cat->BeginMove();
  Steps(20);
  cat->Goal();
  EXPECT_TRUE(cat->IsGoaled());
  for (const Ref<Wheel>& w : cat->wheels) EXPECT_FLOAT_EQ(w->wheelJoint->motor().motorSpeed, 0.0f);
  // Hops every 0.2 s while both wheels are down: count take-offs over 3 s.
  int hops = 0;
  bool wasDown = true;
  float top = 0;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    const bool down = cat->carBodies[2]->counter > 0 && cat->carBodies[3]->counter > 0;
    // A hop is the change from both wheels down to at least one up; further airborne steps do not
    // count again.
    if (wasDown && !down) ++hops;
    wasDown = down;
    top = std::max(top, cat->FrontPosition().y);
  }
  EXPECT_GE(hops, 3);
  // The height check rules out wheels that merely lose contact for a moment: the body has to rise
  // above its resting height.
  EXPECT_GT(top, play_test::kRideHeight + 0.05f);
}

TEST_F(CatTest, TemporarySpeedHoldsThenDecaysWithoutTouchingRunningMotors) {
  Ground();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  cat->BeginMove();
  const float motor = cat->wheels[0]->wheelJoint->motor().motorSpeed;
  cat->ChangeMoveSpeedTemporary(2.0f, 3.0f, 1.0f);
  EXPECT_FLOAT_EQ(cat->moveSpeed, 2.0f);
  // The timeline is 3 s of hold and 1 s of decay. 149 steps end at 2.98 s, 26 more at 3.5 s, where
  // about 1.5 is expected, and 40 more at 4.3 s, past the end.
  Steps(149);  // 2.98 s
  EXPECT_FLOAT_EQ(cat->moveSpeed, 2.0f);
  Steps(26);  // half-way through the decay
  EXPECT_GT(cat->moveSpeed, 1.2f);
  EXPECT_LT(cat->moveSpeed, 1.8f);
  Steps(40);
  EXPECT_FLOAT_EQ(cat->moveSpeed, 1.0f);
  EXPECT_FLOAT_EQ(cat->wheels[0]->wheelJoint->motor().motorSpeed, motor) << "only the next BeginMove applies it";
}

TEST_F(CatTest, ResetPutsTheVehicleAtRestAtItsRoot) {
  Ground();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  cat->BeginMove();
  cat->BeginDrawMove(Shared(StraightPath({1, 2}, 20)), nullptr, true);
  Steps(10);
  ASSERT_EQ(cat->state, CarState::Lengthen);
  cat->Reset();
  EXPECT_EQ(cat->state, CarState::Lengthen) << "Reset leaves the state alone";
  EXPECT_FALSE(cat->splineRenderer->enabled());
  EXPECT_TRUE(cat->joint->enabled());
  for (Transform* t : {cat->carBodies[0]->transform(), cat->carBodies[1]->transform()}) {
    EXPECT_EQ(t->localPosition(), Vector3());
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.0f, 1e-3f);
  }
  for (const Ref<Rigidbody2D>& b : cat->allBodies) {
    EXPECT_FLOAT_EQ(b->gravityScale(), 1.0f);
    EXPECT_EQ(b->velocity(), Vector2());
  }
  const Vector3 front = cat->FrontPosition();
  Steps(5);
  // The drawn path leads upward, so a stretch still running would lift the front. Gravity alone
  // can only lower it.
  EXPECT_LT(cat->FrontPosition().y, front.y + 1e-3f) << "the stopped stretch moves nothing any more";
}

TEST_F(CatTest, SkinDialogModelTakesNoPartInThePhysics) {
  Cat* cat = Vehicle({0, 5});
  ASSERT_NE(cat, nullptr);
  cat->SetSkinDialogModel();
  Steps(30);
  // Bodies that took part in the simulation would have fallen during these 0.6 s.
  EXPECT_NEAR(cat->FrontPosition().y, 5.0f, 1e-4f);
  for (const Ref<Rigidbody2D>& b : cat->allBodies) EXPECT_FALSE(b->simulated());
}
}  // namespace
