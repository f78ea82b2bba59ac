/*
 * Enters the body, collider and joint types in the ComponentRegistry, each under a string equal to
 * its class name.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  // The bases are registered so that references may name them.
  ComponentRegistry::Register<Collider2D>("Collider2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
  // Joint2D is abstract, since its Make is pure virtual, so this entry can be named by references
  // but no object of exactly this type can exist.
  ComponentRegistry::Register<Joint2D>("Joint2D");
  ComponentRegistry::Register<FixedJoint2D>("FixedJoint2D");
  ComponentRegistry::Register<HingeJoint2D>("HingeJoint2D");
}
