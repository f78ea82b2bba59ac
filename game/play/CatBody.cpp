/*
 * Turns the physics contacts of one body into a collision count and into gimmick callbacks. Each
 * handler looks for a gimmick on the object touched and, if there is one, passes it on with this
 * body's part type; Initialize sets where those calls go.
 */
#include "game/play/CatBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/play/GimmickParent.h"

// The static is built on first use, so the member initialisers can copy it whenever a body is
// created.
const CatBody::TriggerAction& CatBody::EmptyTrigger() {
  static const TriggerAction empty = [](PartType, GimmickParent*, Collider2D*) {};
  return empty;
}

const CatBody::CollisionAction& CatBody::EmptyCollision() {
  static const CollisionAction empty = [](PartType, GimmickParent*, const Collision2D&) {};
  return empty;
}

void CatBody::Initialize(TriggerAction triggerEnter, TriggerAction triggerExit, CollisionAction collisionEnter,
                         CollisionAction collisionExit) {
  triggerEnterGimmickAction = triggerEnter ? std::move(triggerEnter) : EmptyTrigger();
  triggerExitGimmickAction = triggerExit ? std::move(triggerExit) : EmptyTrigger();
  collisionEnterGimmickAction = collisionEnter ? std::move(collisionEnter) : EmptyCollision();
  collisionExitGimmickAction = collisionExit ? std::move(collisionExit) : EmptyCollision();
}

// Looks the component up on each call when the reference is empty or its target is gone, and may
// return null.
Rigidbody2D* CatBody::PhysicsBody() const {
  if (Rigidbody2D* b = physicsBody.Get()) return b;
  return GetComponent<Rigidbody2D>();
}

void CatBody::OnTriggerEnter2D(Collider2D* other) {
  if (GimmickParent* g = GimmickParent::FindOn(other ? other->gameObject() : nullptr))
    triggerEnterGimmickAction(partType, g, other);
}

void CatBody::OnTriggerExit2D(Collider2D* other) {
  if (GimmickParent* g = GimmickParent::FindOn(other ? other->gameObject() : nullptr))
    triggerExitGimmickAction(partType, g, other);
}

void CatBody::OnCollisionEnter2D(const Collision2D& collision) {
  // Counted for plain ground as well as gimmicks, since IsOnObject and the goal hop depend on it.
  // Triggers leave the counter alone.
  ++counter;
  if (GimmickParent* g = GimmickParent::FindOn(collision.gameObject()))
    collisionEnterGimmickAction(partType, g, collision);
}

void CatBody::OnCollisionExit2D(const Collision2D& collision) {
  --counter;
  if (GimmickParent* g = GimmickParent::FindOn(collision.gameObject()))
    collisionExitGimmickAction(partType, g, collision);
}
