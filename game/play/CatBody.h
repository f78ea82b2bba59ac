#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/PartType.h"

class Collider2D;
class GimmickParent;
class Rigidbody2D;
struct Collision2D;

// One physical body of the vehicle (a segment or a wheel). Counts the
// collisions it is in and reports contacts with stage gimmicks upward
// through the callbacks the vehicle gives it.
class CatBody : public Behaviour {
 public:
  using TriggerAction = std::function<void(PartType, GimmickParent*, Collider2D*)>;
  using CollisionAction = std::function<void(PartType, GimmickParent*, const Collision2D&)>;

  PartType partType = PartType::Front;
  Ref<Rigidbody2D> physicsBody;  // empty: the Rigidbody2D on this object

  TriggerAction triggerEnterGimmickAction = EmptyTrigger();
  TriggerAction triggerExitGimmickAction = EmptyTrigger();
  CollisionAction collisionEnterGimmickAction = EmptyCollision();
  CollisionAction collisionExitGimmickAction = EmptyCollision();
  int counter = 0;  // collisions begun minus collisions ended

  // Empty callbacks are replaced by do-nothing ones, so a call is always safe.
  void Initialize(TriggerAction triggerEnter, TriggerAction triggerExit, CollisionAction collisionEnter,
                  CollisionAction collisionExit);
  Rigidbody2D* PhysicsBody() const;
  bool IsOnObject() const { return counter > 0; }

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;

  static const TriggerAction& EmptyTrigger();
  static const CollisionAction& EmptyCollision();

  template <class F>
  static void Fields(F& f) {
    f.Add("partType", &CatBody::partType);
    f.Add("physicsBody", &CatBody::physicsBody);
  }
};
