#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class Collider2D;
class Rigidbody2D;

// What Box2D knew about a contact when it began, in world space; the normal
// points from collider A to collider B.
struct ContactGeometry {
  int pointCount = 0;
  Vector2 points[2];
  float separations[2] = {0.0f, 0.0f};
  Vector2 normal;
  Vector2 relativeVelocity;  // B's velocity minus A's at the first point
};

// An enter or exit between two colliders, buffered until after the step.
struct ContactEvent {
  bool enter = true;
  bool trigger = false;
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> bodyA, bodyB;
  ContactGeometry geometry;
};

// Turns Box2D's per-fixture, per-child contacts into one enter and one exit
// per collider pair. It only records: nothing here calls game code or
// touches the world, so it is safe inside Box2D's callbacks.
//
// Fixtures rebuilt for bookkeeping reasons (a collider moved relative to its
// body, a body created above it) end their contacts; inside a Suspend scope
// such ends are held back, and they only become exits if the pair is still
// apart after the next step.
class ContactTracker {
 public:
  void Begin(Collider2D* a, Collider2D* b, bool trigger, const ContactGeometry& g);
  void End(Collider2D* a, Collider2D* b);

  class SuspendScope {
   public:
    explicit SuspendScope(ContactTracker& t) : t_(t) { ++t_.suspend_; }
    ~SuspendScope() { --t_.suspend_; }
    SuspendScope(const SuspendScope&) = delete;
    SuspendScope& operator=(const SuspendScope&) = delete;

   private:
    ContactTracker& t_;
  };

  // After a step: held-back ends whose pair did not touch again become exits.
  void ResolveSuspended();
  // Hands over the buffered events (in the order they happened) and starts a
  // new buffer; `out` keeps its capacity between calls.
  void TakeEvents(std::vector<ContactEvent>& out);
  size_t pairCount() const { return used_; }
  bool Touching(const Collider2D* a, const Collider2D* b) const;
  void Clear();

 private:
  struct Key {
    uint64_t lo, hi;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi); }
  };
  struct Pair {
    int count = 0;
    bool trigger = false;
    bool suspended = false;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> bodyA, bodyB;
  };
  // Open addressing in one array: touching pairs come and go every step,
  // and this keeps them from costing an allocation each.
  struct Slot {
    Key key{};
    Pair pair;
    uint8_t state = 0;  // 0 empty, 1 used, 2 erased
  };
  static Key KeyOf(const Collider2D* a, const Collider2D* b);
  void Emit(bool enter, bool trigger, Collider2D* a, Collider2D* b, const ContactGeometry* g);
  Pair* Find(const Key& k);
  const Pair* Find(const Key& k) const { return const_cast<ContactTracker*>(this)->Find(k); }
  Pair& Insert(const Key& k);
  void Erase(const Key& k);
  void Rehash(size_t capacity);

  std::vector<Slot> slots_;
  size_t used_ = 0;
  size_t erased_ = 0;
  std::vector<Key> suspendedKeys_;
  std::vector<ContactEvent> events_;
  int suspend_ = 0;
};
