#pragma once
// Internal to the physics sources: conversions between engine and Box2D types.
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsMath.h"

class Collider2D;
class Rigidbody2D;
class Joint2D;

namespace b2c {
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
// Box2D 2.4 offers user data only through non-const accessors.
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline Rigidbody2D* BodyOf(const b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
inline Joint2D* JointOf(b2Joint* j) { return reinterpret_cast<Joint2D*>(j->GetUserData().pointer); }
}  // namespace b2c
