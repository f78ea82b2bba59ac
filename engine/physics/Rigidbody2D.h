#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsEnums.h"

class b2Body;
class Collider2D;
class Joint2D;
class PhysicsWorld;

// One Box2D body. Colliders on its object and below (down to the next
// Rigidbody2D) attach to it. The body exists while the component is enabled
// and its object active; values set meanwhile are kept and applied when it
// comes back. Angles are degrees, angular velocities degrees per second.
//
// Setting the transform moves the body at once; position/rotation setters
// move the body and the transform follows after the next step, as do
// MovePosition/MoveRotation, which arrive exactly at their target during the
// next step and leave the moved velocities at zero.
class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformChanged() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // Off: the body keeps its place and its colliders leave the world.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;
  void SetRotation(float degrees);
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D c);
  bool freezeRotation() const { return HasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  // Mass and inertia (about the centre of mass) come from the attached
  // colliders' densities and areas.
  float mass() const;
  float inertia() const;
  // Local centre of mass. Setting it keeps it (inertia about the centre is
  // kept too) until set again, across collider changes.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  Vector2 worldCenterOfMass() const;

  Vector2 right() const;
  Vector2 up() const;
  Vector2 GetPoint(Vector2 worldPoint) const;          // world -> body-local
  Vector2 GetRelativePoint(Vector2 localPoint) const;  // body-local -> world

  void MovePosition(Vector2 target);
  void MoveRotation(float degrees);
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  // Newton-metres (impulse mode: N·m·s).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
  bool InWorld() const { return body_ != nullptr; }

  template <class F>
  static void Fields(F& f) {
    f.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType);
    f.Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated);
    f.Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale);
    f.Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag);
    f.Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag);
    f.Property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints);
    f.Property("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode,
               &Rigidbody2D::SetCollisionDetectionMode);
  }

 private:
  friend class Collider2D;
  friend class Joint2D;
  friend class PhysicsWorld;

  bool Eligible() const;
  // Creates the body now if the component may have one, even before its own
  // OnEnable (a parent's Awake may read this body's mass).
  b2Body* EnsureBody();
  void CreateBody(PhysicsWorld* w);
  void DestroyBody();
  void ForgetWorld();
  void ApplyMassOverride();
  void FixturesChanged() { ApplyMassOverride(); }
  void BeforeStep(float dt);
  void AfterStep();
  void Teleport(Vector2 p, float radians);

  enum : uint8_t { MovePos = 1, MoveRot = 2 };

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
  Vector2 velocity_;              // kept while there is no body
  float angularVelocity_ = 0.0f;  // degrees per second, idem
  bool centerOverride_ = false;
  Vector2 center_;

  uint8_t moveFlags_ = 0;
  Vector2 movePosition_;
  float moveRotation_ = 0.0f;  // radians
  Vector2 frozenPosition_;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool creating_ = false;
  bool removing_ = false;
  std::vector<Collider2D*> colliders_;

  // Transform sync: parents first, children rewritten when a parent moved.
  Rigidbody2D* parentBody_ = nullptr;
  int depth_ = 0;
  Vector2 syncedPosition_;
  float syncedAngle_ = 0.0f;
  float worldZ_ = 0.0f;  // physics never changes it
  bool movedThisStep_ = false;
};
