#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t x = Pack(a->GetInstanceID()), y = Pack(b->GetInstanceID());
  return x < y ? Key{x, y} : Key{y, x};
}

void ContactTracker::Emit(bool enter, bool trigger, Collider2D* a, Collider2D* b, const ContactGeometry* g) {
  ContactEvent& e = events_.emplace_back();
  e.enter = enter;
  e.trigger = trigger;
  e.a = a;
  e.b = b;
  e.bodyA = a ? a->attachedRigidbody() : nullptr;
  e.bodyB = b ? b->attachedRigidbody() : nullptr;
  if (g) e.geometry = *g;
}

void ContactTracker::Begin(Collider2D* a, Collider2D* b, bool trigger, const ContactGeometry& g) {
  Pair& p = pairs_[KeyOf(a, b)];
  if (++p.count != 1) return;
  if (p.suspended) {
    p.suspended = false;
    if (p.trigger == trigger) return;  // the same contact, rebuilt: no news
    // The pair changed kind while rebuilt: end the old contact first.
    Emit(false, p.trigger, p.a.Get(), p.b.Get(), nullptr);
  }
  p.trigger = trigger;
  p.a = a;
  p.b = b;
  Emit(true, trigger, a, b, &g);
}

void ContactTracker::End(Collider2D* a, Collider2D* b) {
  auto it = pairs_.find(KeyOf(a, b));
  if (it == pairs_.end()) return;
  Pair& p = it->second;
  if (--p.count > 0) return;
  p.count = 0;
  if (suspend_ > 0) {
    if (!p.suspended) {
      p.suspended = true;
      suspendedKeys_.push_back(it->first);
    }
    return;
  }
  if (p.suspended) return;  // resolved after the step
  Emit(false, p.trigger, a, b, nullptr);
  pairs_.erase(it);
}

void ContactTracker::ResolveSuspended() {
  for (const Key& k : suspendedKeys_) {
    auto it = pairs_.find(k);
    if (it == pairs_.end() || !it->second.suspended) continue;
    Pair& p = it->second;
    if (p.count == 0) {
      Emit(false, p.trigger, p.a.Get(), p.b.Get(), nullptr);
      // A destroyed side still names its collider so the survivor learns of the exit.
      ContactEvent& e = events_.back();
      e.a = p.a;
      e.b = p.b;
      pairs_.erase(it);
    } else {
      p.suspended = false;
    }
  }
  suspendedKeys_.clear();
}

void ContactTracker::TakeEvents(std::vector<ContactEvent>& out) {
  out.clear();
  out.swap(events_);
}

bool ContactTracker::Touching(const Collider2D* a, const Collider2D* b) const {
  auto it = pairs_.find(KeyOf(a, b));
  return it != pairs_.end() && it->second.count > 0;
}

void ContactTracker::Clear() {
  pairs_.clear();
  suspendedKeys_.clear();
  events_.clear();
}
