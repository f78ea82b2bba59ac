#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"

class b2Body;
class b2World;
class Behaviour;
class Collider2D;
class ContactTracker;
class Joint2D;
class PhysicsLayers;
class Rigidbody2D;
class Transform;

// The 2D physics of the engine: owns the Box2D world and everything in it.
// Add it to the engine before creating physics objects:
//   engine.AddSystem<PhysicsWorld>();
// Each fixed step it applies pending kinematic moves, steps Box2D, writes
// body poses to their transforms (parents first) and then delivers the
// contacts that began or ended, in the order Box2D reported them: to the
// components of each collider's object and of its body's object. Game code
// never runs inside Box2D's callbacks, so creating, destroying or disabling
// bodies, colliders and joints from a contact callback is safe; contacts
// ended by such changes are delivered after the next step. Only enabled
// components of live objects hear them; when the other collider is gone by
// then, OnTriggerExit2D gets null and Collision2D::collider reads empty.
// A pair of colliders reports one enter and one exit however many Box2D
// contacts (chain segments, polygon pieces) it is made of.
class PhysicsWorld : public EngineSystem {
 public:
  // Reads the collision matrix from <content>/settings/layers.json.
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine, or null.
  static PhysicsWorld* Current();

  void PhysicsStep(float dt) override;
  void AfterPhysicsStep() override;

  Vector2 gravity() const;
  void SetGravity(Vector2 g);
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }
  void SetIterations(int velocity, int position);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool v) { queriesHitTriggers_ = v; }
  // A cast that starts inside a collider reports it at distance 0 with the
  // normal against the cast direction.
  bool queriesStartInColliders() const { return queriesStartInColliders_; }
  void SetQueriesStartInColliders(bool v) { queriesStartInColliders_ = v; }
  long long stepCount() const { return stepCount_; }
  float lastStepTime() const { return lastDt_; }

  // Layer collision matrix; changes apply to existing colliders.
  bool GetIgnoreLayerCollision(int a, int b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  const PhysicsLayers& layers() const { return *layers_; }

  // Used by the physics components, queries and debug view.
  b2World& world() { return *world_; }
  const b2World& world() const { return *world_; }
  b2Body* groundBody() const { return ground_; }
  ContactTracker& tracker() { return *tracker_; }
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
  const std::vector<Joint2D*>& joints() const { return joints_; }
  void AddBody(Rigidbody2D* b);
  void RemoveBody(Rigidbody2D* b);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);
  void AddEarly(Behaviour* b);
  void RemoveEarly(Behaviour* b);
  void RefreshJointsOf(Rigidbody2D* b);
  void DropJointsOf(Rigidbody2D* b);
  void HierarchyChanged() { orderDirty_ = true; }
  // Writes a synced body pose to its transform without notifying anyone.
  void WritePose(Transform* t, float x, float y, float z, float radians);

 private:
  struct Callbacks;
  void ValidateEarly();
  void UpdateSyncOrder();
  void Deliver();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  std::unique_ptr<ContactTracker> tracker_;
  std::unique_ptr<PhysicsLayers> layers_;
  b2Body* ground_ = nullptr;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Rigidbody2D*> syncOrder_;
  bool orderDirty_ = true;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  std::vector<Behaviour*> early_;

  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  bool queriesHitTriggers_ = true;
  bool queriesStartInColliders_ = true;
  long long stepCount_ = 0;
  float lastDt_ = 0.0f;
};
