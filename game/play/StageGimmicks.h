#pragma once
// Stage objects the vehicle meets on a course, beside the goal: hazards that
// end the attempt, moving platforms, spring pads, buttons with their gates
// and wind zones. Each is authored in the stage template; the ones that
// react to the vehicle hear its one-enter/one-exit notifications.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/play/GimmickParent.h"

class Rigidbody2D;
class Transform;

// Water, lava or thorns: a vehicle body entering the trigger ends the
// attempt through the stage's fail action.
class GimmickHazard : public GimmickParent {
 public:
  // Set by Stage::Initialize; does nothing until then.
  void Initialize(std::function<void()> failAction) { failAction_ = std::move(failAction); }
  void TriggerEnter(Cat* cat, Collider2D* collider, PartType partType) override;
  int hits() const { return hits_; }

  template <class F>
  static void Fields(F&) {}

 private:
  std::function<void()> failAction_;
  int hits_ = 0;
};

// A kinematic platform going back and forth along a polyline of offsets
// from where it starts, at `speed` units per second of physics time,
// resting `pauseTime` at each end. With waitForRider it stays put until the
// vehicle first touches it. It carries the vehicle by friction.
class MovingPlatform : public GimmickParent {
 public:
  std::vector<Vector2> points;  // offsets from the start position; the start itself is implied
  float speed = 1.5f;
  float pauseTime = 0.5f;
  bool waitForRider = false;

  void CollisionEnter(Cat* cat, const Collision2D& collision, PartType partType) override;
  void Awake() override;
  void FixedUpdate() override;
  // Distance travelled along the path (0 at the start; it runs to the path's
  // length and back).
  float travelled() const { return travelled_; }
  bool moving() const { return !waitForRider || ridden_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("points", &MovingPlatform::points);
    f.Add("speed", &MovingPlatform::speed);
    f.Add("pauseTime", &MovingPlatform::pauseTime);
    f.Add("waitForRider", &MovingPlatform::waitForRider);
  }

  // The point at distance d along start + offsets (clamped to the ends).
  static Vector2 PointAt(Vector2 start, const std::vector<Vector2>& offsets, float d);
  static float PathLength(const std::vector<Vector2>& offsets);

 private:
  Vector2 start_;
  float travelled_ = 0.0f;
  float direction_ = 1.0f;
  float pause_ = 0.0f;
  bool ridden_ = false;
};

// A spring pad: the vehicle entering its trigger while driving or falling
// is thrown along the pad's up direction at launchSpeed.
class GimmickSpring : public GimmickParent {
 public:
  float launchSpeed = 11.0f;
  Ref<Transform> cap;  // moved down briefly on each launch (optional)

  void TriggerEnter(Cat* cat, Collider2D* collider, PartType partType) override;
  void FixedUpdate() override;
  int launches() const { return launches_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("launchSpeed", &GimmickSpring::launchSpeed);
    f.Add("cap", &GimmickSpring::cap);
  }

 private:
  int launches_ = 0;
  float capTime_ = 0.0f;
};

// A gate that slides by openOffset over openTime seconds of physics time
// once opened. Its object holds a kinematic body and the blocking collider.
class GimmickGate : public GimmickParent {
 public:
  Vector2 openOffset{0.0f, 3.0f};
  float openTime = 0.8f;

  void Awake() override;
  void FixedUpdate() override;
  void Open() { opening_ = true; }
  bool isOpening() const { return opening_; }
  float openness() const { return progress_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("openOffset", &GimmickGate::openOffset);
    f.Add("openTime", &GimmickGate::openTime);
  }

 private:
  Vector2 closed_;
  bool opening_ = false;
  float progress_ = 0.0f;
};

// A floor button: the first time the vehicle enters its trigger it goes
// down and opens its gates. It stays down.
class GimmickButton : public GimmickParent {
 public:
  std::vector<Ref<GimmickGate>> gates;
  Ref<Transform> cap;  // lowered when pressed (optional)

  void TriggerEnter(Cat* cat, Collider2D* collider, PartType partType) override;
  bool pressed() const { return pressed_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("gates", &GimmickButton::gates);
    f.Add("cap", &GimmickButton::cap);
  }

 private:
  bool pressed_ = false;
};

// A wind zone: while the vehicle overlaps the trigger and moves by itself
// (driving or falling, not while it travels a drawn path) every body gets
// the acceleration `force`.
class GimmickWind : public GimmickParent {
 public:
  Vector2 force{0.0f, 14.0f};

  void TriggerEnter(Cat* cat, Collider2D* collider, PartType partType) override;
  void TriggerExit(Cat* cat, Collider2D* collider, PartType partType) override;
  void FixedUpdate() override;
  bool blowing() const { return static_cast<bool>(cat_); }

  template <class F>
  static void Fields(F& f) {
    f.Add("force", &GimmickWind::force);
  }

 private:
  Ref<Cat> cat_;
};
