#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CircleCollider2D;
class HingeJoint2D;
struct Collision2D;

// A driven wheel: a circle body pinned to its segment by a motorised hinge.
// The hinge sits on the wheel's object with the segment as connected body;
// at creation its connected anchor is set to the wheel's local position, so
// the wheel object must be a direct child of its segment (scale 1).
class Wheel : public Behaviour {
 public:
  Ref<HingeJoint2D> wheelJoint;
  Ref<CircleCollider2D> circleCollider;
  int counter = 0;  // collisions begun minus collisions ended

  // Single-precision pi, as the motor speed rule uses it.
  static constexpr float Pi = 3.1415927f;
  // Degrees per second that roll a wheel of this radius at speed units per
  // second at its rim; 0 for a wheel without a positive radius.
  static float MotorSpeedFor(float speed, float radius);

  bool IsOnObject() const { return counter > 0; }
  float Radius() const;
  // Motor on at the speed for `speed`; its maximum torque is left as it is.
  void BeginMove(float speed);
  // Only while the motor is on.
  void ChangeSpeed(float speed);
  // Motor speed 0, then motor off: the wheel rolls freely.
  void StopMove();
  // Motor speed 0, motor left on or off: a running motor now holds the wheel.
  void Brake();

  void Awake() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;

  template <class F>
  static void Fields(F& f) {
    f.Add("wheelJoint", &Wheel::wheelJoint);
    f.Add("circleCollider", &Wheel::circleCollider);
  }

 private:
  void SetMotorSpeed(float degreesPerSecond);
};
