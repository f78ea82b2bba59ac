#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class b2Body;
class b2Joint;
class b2World;
class PhysicsWorld;
class Rigidbody2D;

// Base of the joints. A joint sits on an object with a Rigidbody2D and ties
// it to `connectedBody`, or to a fixed point of the world when that is
// empty. It exists while enabled and both bodies exist; it comes back by
// itself when a body that went away returns. A connected body that was
// destroyed leaves the joint without effect (it is not re-tied to the world).
//
// `anchor` is in the own body's frame; `connectedAnchor` in the connected
// body's frame (world space without one). With autoConfigureConnectedAnchor
// the connected anchor is worked out whenever the joint is made, so the
// bodies keep the relative pose they have at that moment; setting the
// connected anchor by code turns that off.
class Joint2D : public Behaviour {
 public:
  ~Joint2D() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Rigidbody2D* attachedRigidbody() const;
  Ref<Rigidbody2D> connectedBody() const { return connectedBody_; }
  void SetConnectedBody(Ref<Rigidbody2D> body);
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 a);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  // True while the Box2D joint exists.
  bool InWorld() const { return joint_ != nullptr; }
  // Force and torque the joint applied in the last step.
  Vector2 reactionForce() const;
  float reactionTorque() const;

  template <class F>
  static void Fields(F& f) {
    f.Property("connectedBody", &Joint2D::connectedBody, &Joint2D::SetConnectedBody);
    f.Property("anchor", &Joint2D::anchor, &Joint2D::SetAnchor);
    f.Property("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor,
               &Joint2D::SetAutoConfigureConnectedAnchor);
    f.Property("connectedAnchor", &Joint2D::connectedAnchor, &Joint2D::SetConnectedAnchorValue);
    f.Property("enableCollision", &Joint2D::enableCollision, &Joint2D::SetEnableCollision);
  }

 protected:
  Joint2D() = default;
  // Body A is the own body, B the connected one (or the world's static body);
  // anchors are local to each.
  virtual b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 localA, Vector2 localB) = 0;
  b2Joint* b2joint() const { return joint_; }
  // Parameters that Box2D cannot change in place: make the joint anew.
  void Remake();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  // The field's setter: the value only (documents and copies keep their own
  // autoConfigureConnectedAnchor).
  void SetConnectedAnchorValue(Vector2 a);
  bool Eligible() const;
  void Refresh();
  void DestroyJoint();
  bool Uses(const Rigidbody2D* body) const;
  void ForgetWorld() { joint_ = nullptr; world_ = nullptr; bodyA_ = bodyB_ = nullptr; }

  Ref<Rigidbody2D> connectedBody_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;
  Rigidbody2D* bodyA_ = nullptr;
  Rigidbody2D* bodyB_ = nullptr;  // null: the static body
  bool registered_ = false;
  bool warned_ = false;
};
