/*
 * Builds a Box2D weld from the two anchors and the bodies' current angles. Changing a spring
 * setting in the world remakes the joint, which also takes a new reference angle.
 */
#include "engine/physics/FixedJoint2D.h"

#include "engine/physics/Box2DConvert.h"

void FixedJoint2D::SetFrequency(float hz) {
  if (!physics_math::Finite(hz)) return;
  frequency_ = std::max(0.0f, hz);
  if (InWorld()) Remake();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
  if (!physics_math::Finite(ratio)) return;
  dampingRatio_ = std::max(0.0f, ratio);
  if (InWorld()) Remake();
}

float FixedJoint2D::referenceAngle() const {
  auto* j = static_cast<b2WeldJoint*>(b2joint());
  return j ? j->GetReferenceAngle() * Mathf::Rad2Deg : 0.0f;
}

b2Joint* FixedJoint2D::Make(b2World& world, b2Body* a, b2Body* b, Vector2 localA, Vector2 localB) {
  b2WeldJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = b2c::ToB2(localA);
  def.localAnchorB = b2c::ToB2(localB);
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision();
  // At frequency 0 stiffness and damping keep their zero defaults, which Box2D treats as a rigid
  // weld.
  if (frequency_ > 0.0f) b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
  return world.CreateJoint(&def);
}
