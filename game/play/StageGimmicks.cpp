/*
 * Gives each stage object its reaction to the vehicle: contact handlers act at once or record
 * state, and FixedUpdate carries out whatever takes time, measured in physics steps. The platform
 * and the gate store their position in Awake and compute each new one from it and a single
 * progress value, so rounding errors do not pile up in the position. A button reaches its gates
 * through Open, and a hazard calls the action it was given. Spring and wind act on all the
 * vehicle's bodies, and only when it moves freely.
 */
#include "game/play/StageGimmicks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/play/Cat.h"

namespace {
// The vehicle moves by itself (not placed along a drawn path).
bool MovesFreely(const Cat* cat) {
  return cat && (cat->state == CarState::Move || cat->state == CarState::Flying || cat->state == CarState::Respawn);
}

Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// ------------------------------------------------------------------ hazard

void GimmickHazard::TriggerEnter(Cat* cat, Collider2D*, PartType) {
  if (!cat) return;
  ++hits_;
  if (failAction_) failAction_();
}

// -------------------------------------------------------- moving platform

float MovingPlatform::PathLength(const std::vector<Vector2>& offsets) {
  float length = 0.0f;
  Vector2 prev;
  for (Vector2 p : offsets) {
    length += (p - prev).magnitude();
    prev = p;
  }
  return length;
}

Vector2 MovingPlatform::PointAt(Vector2 start, const std::vector<Vector2>& offsets, float d) {
  Vector2 prev;
  for (Vector2 p : offsets) {
    const float seg = (p - prev).magnitude();
    // With offsets (4, 0) and (4, 3) and d = 5, the first segment uses up 4 and the remaining 1 is
    // a third of the second, giving start + (4, 1). The seg test keeps a repeated point from
    // dividing by zero.
    if (d <= seg && seg > 0.0f) return start + Vector2::LerpUnclamped(prev, p, std::max(0.0f, d) / seg);
    d -= seg;
    prev = p;
  }
  return start + prev;
}

void MovingPlatform::Awake() { start_ = XY(transform()->position()); }

void MovingPlatform::CollisionEnter(Cat* cat, const Collision2D&, PartType) {
  if (cat) ridden_ = true;
}

void MovingPlatform::FixedUpdate() {
  Rigidbody2D* body = gameObject()->GetComponent<Rigidbody2D>();
  const float length = PathLength(points);
  // The negated comparisons also hold the platform still when the length or speed is NaN.
  if (!body || !moving() || !(length > 0.0f) || !(speed > 0.0f)) return;
  const float dt = Time::fixedDeltaTime();
  if (pause_ > 0.0f) {
    pause_ -= dt;
  } else {
    travelled_ += direction_ * speed * dt;
    if (travelled_ >= length || travelled_ <= 0.0f) {
      // Dropping the overshoot makes the platform rest exactly at the end, and the flipped
      // direction takes the next moving step away from it.
      travelled_ = std::clamp(travelled_, 0.0f, length);
      direction_ = -direction_;
      pause_ = pauseTime;
    }
  }
  body->MovePosition(PointAt(start_, points, travelled_));
}

// ------------------------------------------------------------------ spring

void GimmickSpring::TriggerEnter(Cat* cat, Collider2D*, PartType) {
  if (!MovesFreely(cat)) return;
  const Vector3 up3 = transform()->up();
  const Vector2 up = Vector2(up3.x, up3.y).normalized();
  for (const Ref<Rigidbody2D>& ref : cat->allBodies) {
    Rigidbody2D* b = ref.Get();
    if (!b) continue;
    // With a pad facing straight up and launchSpeed 11, a velocity of (5, -8) becomes (5, 11). A
    // second launch replaces the first instead of adding to it.
    const Vector2 v = b->velocity();
    // Keep the speed along the pad, replace the speed across it.
    b->SetVelocity(v - up * Vector2::Dot(v, up) + up * launchSpeed);
  }
  ++launches_;
  capTime_ = 0.25f;
  if (Transform* c = cap.Get()) c->SetLocalPosition(Vector3(0.0f, -0.12f, 0.0f));
}

void GimmickSpring::FixedUpdate() {
  if (capTime_ <= 0.0f) return;
  capTime_ -= Time::fixedDeltaTime();
  // The cap returns to local zero, not to a remembered position, so it has to be authored there.
  if (capTime_ <= 0.0f)
    if (Transform* c = cap.Get()) c->SetLocalPosition(Vector3());
}

// ------------------------------------------------------------ button, gate

void GimmickGate::Awake() { closed_ = XY(transform()->position()); }

void GimmickGate::FixedUpdate() {
  if (!opening_ || progress_ >= 1.0f) return;
  // An openTime of zero or less opens the gate in one step and avoids the division. With 0.8 and a
  // step of 0.02, progress grows by 0.025, about 40 steps in all.
  progress_ = openTime > 0.0f ? std::min(1.0f, progress_ + Time::fixedDeltaTime() / openTime) : 1.0f;
  const Vector2 to = closed_ + openOffset * progress_;
  if (Rigidbody2D* body = gameObject()->GetComponent<Rigidbody2D>())
    body->MovePosition(to);
  else
    transform()->SetPosition(Vector3(to.x, to.y, transform()->position().z));
}

void GimmickButton::TriggerEnter(Cat* cat, Collider2D*, PartType) {
  if (!cat || pressed_) return;
  pressed_ = true;
  if (Transform* c = cap.Get()) {
    const Vector3 p = c->localPosition();
    c->SetLocalPosition(Vector3(p.x, p.y - 0.12f, p.z));
  }
  for (const Ref<GimmickGate>& g : gates)
    if (GimmickGate* gate = g.Get()) gate->Open();
}

// -------------------------------------------------------------------- wind

void GimmickWind::TriggerEnter(Cat* cat, Collider2D*, PartType) { cat_ = cat; }

void GimmickWind::TriggerExit(Cat* cat, Collider2D*, PartType) {
  if (cat_.Get() == cat) cat_ = nullptr;
}

void GimmickWind::FixedUpdate() {
  Cat* cat = cat_.Get();
  // Tested on each step, unlike the spring's single test on entry: a vehicle that enters along a
  // drawn path is blown as soon as it moves freely, without entering again.
  if (!MovesFreely(cat)) return;
  for (const Ref<Rigidbody2D>& ref : cat->allBodies)
    if (Rigidbody2D* b = ref.Get()) b->AddForce(force * b->mass());
}
