#pragma once
#include "engine/physics/Joint2D.h"
#include "engine/physics/JointMotor2D.h"

// A pin between two bodies. Joint angle and speed are the connected body's
// rotation relative to the own body, counter-clockwise positive; the motor
// drives that speed. So a hinge on a wheel connected to its chassis with a
// positive motor speed turns the wheel clockwise and rolls it to the right.
class HingeJoint2D : public Joint2D {
 public:
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);

  float jointAngle() const;  // degrees from the pose at creation
  float jointSpeed() const;  // degrees per second
  float GetMotorTorque(float timeStep) const;

  template <class F>
  static void Fields(F& f) {
    Joint2D::Fields(f);
    f.Property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::SetUseMotor);
    f.Property("motor", &HingeJoint2D::motor, &HingeJoint2D::SetMotor);
    f.Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits);
    f.Property("limits", &HingeJoint2D::limits, &HingeJoint2D::SetLimits);
  }

 protected:
  b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 localA, Vector2 localB) override;

 private:
  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
};
