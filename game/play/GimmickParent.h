#pragma once
#include "engine/core/Component.h"
#include "game/play/PartType.h"

class Cat;
class Collider2D;
struct Collision2D;

// Base of stage objects the vehicle tells when it begins or ends to overlap
// or touch them, once per overlap of the whole vehicle. Every hook does
// nothing by default.
class GimmickParent : public Behaviour {
 public:
  virtual void TriggerEnter(Cat* cat, Collider2D* collider, PartType partType);
  virtual void TriggerExit(Cat* cat, Collider2D* collider, PartType partType);
  virtual void CollisionEnter(Cat* cat, const Collision2D& collision, PartType partType);
  virtual void CollisionExit(Cat* cat, const Collision2D& collision, PartType partType);
  virtual void Reset();

  // The gimmick on this object or its nearest ancestor that has one.
  static GimmickParent* FindOn(GameObject* go);

 protected:
  GimmickParent() = default;
};
