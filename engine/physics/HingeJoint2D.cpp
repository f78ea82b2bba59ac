/*
 * Maps motor and limit settings onto a Box2D revolute joint, converting degrees to radians on the
 * way in and back on the way out. Setters store the value and also apply it to a live joint, so no
 * remake is needed; Make reads the stored values when a joint is created later.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/physics/Box2DConvert.h"

namespace {
b2RevoluteJoint* Revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
float MaxTorque(const JointMotor2D& m) {
  return physics_math::Finite(m.maxMotorTorque) ? std::max(0.0f, m.maxMotorTorque) : 0.0f;
}
float Speed(const JointMotor2D& m) { return physics_math::Finite(m.motorSpeed) ? m.motorSpeed * Mathf::Deg2Rad : 0.0f; }
}  // namespace

void HingeJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  if (auto* j = Revolute(b2joint())) j->EnableMotor(value);
}

void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = Revolute(b2joint())) {
    j->SetMotorSpeed(Speed(m));
    j->SetMaxMotorTorque(MaxTorque(m));
    // Sleeping bodies are not simulated, so a new motor setting would have no effect until
    // something woke them.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
  }
}

void HingeJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  if (auto* j = Revolute(b2joint())) j->EnableLimit(value);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  if (auto* j = Revolute(b2joint())) {
    // Box2D requires lower <= upper, so swapped limits are put in order: min 30 and max -45 become
    // -45 to 30 degrees.
    float lo = std::min(l.min, l.max) * Mathf::Deg2Rad, hi = std::max(l.min, l.max) * Mathf::Deg2Rad;
    j->SetLimits(lo, hi);
  }
}

float HingeJoint2D::jointAngle() const {
  auto* j = Revolute(b2joint());
  return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  auto* j = Revolute(b2joint());
  return j ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::GetMotorTorque(float timeStep) const {
  auto* j = Revolute(b2joint());
  // Box2D wants the inverse step: 0.02 s is passed as 50. A zero or negative step gives 0 instead
  // of a division.
  return j && timeStep > 0.0f ? j->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

b2Joint* HingeJoint2D::Make(b2World& world, b2Body* a, b2Body* b, Vector2 localA, Vector2 localB) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = b2c::ToB2(localA);
  def.localAnchorB = b2c::ToB2(localB);
  // Makes the current pose the zero of the joint angle, which the limits are measured from.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision();
  def.enableMotor = useMotor_;
  def.motorSpeed = Speed(motor_);
  def.maxMotorTorque = MaxTorque(motor_);
  def.enableLimit = useLimits_;
  def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
  def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
  return world.CreateJoint(&def);
}
