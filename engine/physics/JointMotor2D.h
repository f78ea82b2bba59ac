#pragma once

// A hinge motor: target speed in degrees per second and the largest torque
// (N·m) it may use to reach it.
struct JointMotor2D {
  float motorSpeed = 0.0f;
  float maxMotorTorque = 10000.0f;

  template <class F>
  static void Fields(F& f) {
    f.Add("motorSpeed", &JointMotor2D::motorSpeed);
    f.Add("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  }
};

// Hinge angle range in degrees, relative to the pose at creation.
struct JointAngleLimits2D {
  float min = 0.0f;
  float max = 359.0f;

  template <class F>
  static void Fields(F& f) {
    f.Add("min", &JointAngleLimits2D::min);
    f.Add("max", &JointAngleLimits2D::max);
  }
};
