/*
 * Drives the hinge motor from a linear speed and counts contacts to tell whether the wheel touches
 * anything. Without a hinge the motor calls do nothing.
 */
#include "game/play/Wheel.h"

#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"

float Wheel::MotorSpeedFor(float speed, float radius) {
  if (!(radius > 0.0f)) return 0.0f;
  // Turns per second times 360: speed 3 at radius 0.5 is about 0.955 turns, or 344 degrees, per
  // second.
  return speed / (2.0f * Pi * radius) * 360.0f;
}

float Wheel::Radius() const {
  const CircleCollider2D* c = circleCollider.Get();
  return c ? c->radius() : 0.0f;
}

void Wheel::Awake() {
  if (HingeJoint2D* hinge = wheelJoint.Get()) {
    const Vector3 local = transform()->localPosition();
    hinge->SetConnectedAnchor(Vector2(local.x, local.y));
  }
}

void Wheel::SetMotorSpeed(float degreesPerSecond) {
  HingeJoint2D* hinge = wheelJoint.Get();
  if (!hinge) return;
  // The motor is read, changed in one value and written back, so its other settings survive.
  JointMotor2D m = hinge->motor();
  m.motorSpeed = degreesPerSecond;
  hinge->SetMotor(m);
}

void Wheel::BeginMove(float speed) {
  HingeJoint2D* hinge = wheelJoint.Get();
  if (!hinge) return;
  hinge->SetUseMotor(true);
  SetMotorSpeed(MotorSpeedFor(speed, Radius()));
}

void Wheel::ChangeSpeed(float speed) {
  HingeJoint2D* hinge = wheelJoint.Get();
  if (hinge && hinge->useMotor()) SetMotorSpeed(MotorSpeedFor(speed, Radius()));
}

void Wheel::StopMove() {
  SetMotorSpeed(0.0f);
  if (HingeJoint2D* hinge = wheelJoint.Get()) hinge->SetUseMotor(false);
}

void Wheel::Brake() { SetMotorSpeed(0.0f); }

// A count, not a flag: a wheel touching two colliders is still on an object after leaving one.
void Wheel::OnCollisionEnter2D(const Collision2D&) { ++counter; }
void Wheel::OnCollisionExit2D(const Collision2D&) { --counter; }
