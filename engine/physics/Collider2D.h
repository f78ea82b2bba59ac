#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsMath.h"

class b2Fixture;
class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D colliders. While enabled on an active object, a collider's
// shapes are fixtures of the nearest enabled Rigidbody2D on its object or
// above it, else of the world's static body. Its pose relative to that body
// follows its transform: moving, rotating or scaling the object (or a parent
// below the body) rebuilds the fixtures without reporting contact changes.
class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformChanged() override;
  void OnValidate() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  float density() const { return density_; }
  void SetDensity(float d);
  PhysicsMaterial2D sharedMaterial() const { return material_; }
  void SetSharedMaterial(PhysicsMaterial2D m);
  float friction() const { return material_.friction; }
  float bounciness() const { return material_.bounciness; }

  // The body this collider is part of; null on the static body.
  Rigidbody2D* attachedRigidbody() const;
  bool InWorld() const { return attached_; }
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  // World-space bounds of the shapes (empty rect when not in the world).
  Rect bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  bool IsTouching(const Collider2D* other) const;

  template <class F>
  static void Fields(F& f) {
    f.Property("offset", &Collider2D::offset, &Collider2D::SetOffset);
    f.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger);
    f.Property("density", &Collider2D::density, &Collider2D::SetDensity);
    f.Property("sharedMaterial", &Collider2D::sharedMaterial, &Collider2D::SetSharedMaterial);
  }

  // Used by the physics module.
  int cachedLayer() const { return layer_; }
  bool IsMirrorFixture(const b2Fixture* f) const;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 protected:
  Collider2D() = default;
  // The shapes in the frame given by `toBody` (collider-local to body-local).
  virtual void BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const = 0;
  // Subclasses call this when their geometry changed.
  void ShapeChanged();

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;

  bool Eligible() const;
  void Refresh();
  Rigidbody2D* FindNearestBody();
  void AttachTo(Rigidbody2D* body);
  void Detach();
  void CreateFixtures();
  void DestroyFixtures();
  void Rebuild(bool quiet);
  void UpdateLayer();
  void ForgetWorld();
  physics_math::Affine2 ComputeBake() const;

  Vector2 offset_;
  bool isTrigger_ = false;
  float density_ = 1.0f;
  PhysicsMaterial2D material_;

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* body_ = nullptr;
  bool attached_ = false;
  int layer_ = 0;
  physics_math::Affine2 bake_;
  std::vector<b2Fixture*> fixtures_;
  std::vector<b2Fixture*> mirrors_;  // back faces of two-sided chains
  bool warned_ = false;
};
