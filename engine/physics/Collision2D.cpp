/*
 * Resolves the object or transform behind a collision or ray hit through its collider reference,
 * giving null once that collider is gone.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"

GameObject* Collision2D::gameObject() const {
  Collider2D* c = collider.Get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
  Collider2D* c = collider.Get();
  return c ? c->transform() : nullptr;
}

Transform* RaycastHit2D::transform() const {
  Collider2D* c = collider.Get();
  return c ? c->transform() : nullptr;
}
