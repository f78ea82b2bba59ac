#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// One point of a contact, as seen by the receiving collider: the normal
// points from the other collider toward the receiver.
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
  float separation = 0.0f;  // negative when overlapping
  Vector2 relativeVelocity;
};

// A collision as delivered to OnCollisionEnter2D / OnCollisionExit2D.
// `collider` and `rigidbody` are the other side; `otherCollider` and
// `otherRigidbody` are the receiver's own. References read as empty once
// their target is destroyed (an exit can arrive after the other collider is
// gone). Exits carry no contact points.
struct Collision2D {
  Ref<Collider2D> collider;
  Ref<Collider2D> otherCollider;
  Ref<Rigidbody2D> rigidbody;
  Ref<Rigidbody2D> otherRigidbody;
  std::vector<ContactPoint2D> contacts;
  Vector2 relativeVelocity;  // other side's velocity minus the receiver's
  bool enabled = true;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint2D GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
  // The other collider's object and transform (null once it is gone).
  GameObject* gameObject() const;
  Transform* transform() const;
};
