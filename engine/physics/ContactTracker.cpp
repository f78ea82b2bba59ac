/*
 * Counts the Box2D contacts of each collider pair and buffers an enter when the count leaves zero
 * and an exit when it returns there. Inside a suspend scope a pair that drops to zero stays in the
 * table, marked, until Begin revives it or ResolveSuspended settles it after the step. TakeEvents
 * then hands the buffer over. Pairs live in a linear-probing hash table.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

// Sorts the two ids so that both argument orders reach the same pair.
ContactTracker::Key ContactTracker::KeyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t x = Pack(a->GetInstanceID()), y = Pack(b->GetInstanceID());
  return x < y ? Key{x, y} : Key{y, x};
}

ContactTracker::Pair* ContactTracker::Find(const Key& k) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  // The mask needs a power-of-two capacity, which starting at 256 and doubling gives. The probe
  // ends because Insert keeps at least a quarter of the slots empty.
  for (size_t i = KeyHash()(k) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.state == 0) return nullptr;
    if (s.state == 1 && s.key == k) return &s.pair;
  }
}

ContactTracker::Pair& ContactTracker::Insert(const Key& k) {
  if (Pair* p = Find(k)) return *p;
  // Erased slots count as load since they lengthen probes. With 256 slots the 193rd filled slot
  // triggers a rehash: above 64 live pairs the table doubles to 512, otherwise it keeps its size
  // and just sheds the erased slots.
  if (slots_.empty() || (used_ + erased_ + 1) * 4 > slots_.size() * 3)
    Rehash(std::max<size_t>(256, used_ * 4 > slots_.size() ? slots_.size() * 2 : slots_.size()));
  const size_t mask = slots_.size() - 1;
  for (size_t i = KeyHash()(k) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.state == 1) continue;
    // An erased slot can be reused because Find has already shown the key is absent.
    if (s.state == 2) --erased_;
    s.state = 1;
    s.key = k;
    s.pair = Pair{};
    ++used_;
    return s.pair;
  }
}

void ContactTracker::Erase(const Key& k) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  for (size_t i = KeyHash()(k) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.state == 0) return;
    if (s.state == 1 && s.key == k) {
      s.state = 2;
      --used_;
      ++erased_;
      return;
    }
  }
}

void ContactTracker::Rehash(size_t capacity) {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(capacity, Slot{});
  used_ = erased_ = 0;
  for (const Slot& s : old)
    if (s.state == 1) Insert(s.key) = s.pair;
}

void ContactTracker::Emit(bool enter, bool trigger, Collider2D* a, Collider2D* b, const ContactGeometry* g) {
  ContactEvent& e = events_.emplace_back();
  e.enter = enter;
  e.trigger = trigger;
  e.a = a;
  e.b = b;
  // Bodies are recorded now, as the collider may belong to another one by the time the event is
  // delivered.
  e.bodyA = a ? a->attachedRigidbody() : nullptr;
  e.bodyB = b ? b->attachedRigidbody() : nullptr;
  if (g) e.geometry = *g;
}

void ContactTracker::Begin(Collider2D* a, Collider2D* b, bool trigger, const ContactGeometry& g) {
  Pair& p = Insert(KeyOf(a, b));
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

// With two fixtures touching, the count goes 1, 2, 1, 0 and only the last End matters.
void ContactTracker::End(Collider2D* a, Collider2D* b) {
  const Key key = KeyOf(a, b);
  Pair* found = Find(key);
  if (!found) return;
  Pair& p = *found;
  if (--p.count > 0) return;
  p.count = 0;
  if (suspend_ > 0) {
    if (!p.suspended) {
      p.suspended = true;
      suspendedKeys_.push_back(key);
    }
    return;
  }
  if (p.suspended) return;  // resolved after the step
  Emit(false, p.trigger, a, b, nullptr);
  Erase(key);
}

void ContactTracker::ResolveSuspended() {
  for (const Key& k : suspendedKeys_) {
    Pair* found = Find(k);
    // A pair suspended, revived and suspended again is listed twice; the second visit finds it
    // already settled.
    if (!found || !found->suspended) continue;
    Pair& p = *found;
    if (p.count == 0) {
      Emit(false, p.trigger, p.a.Get(), p.b.Get(), nullptr);
      Erase(k);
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
  const Pair* p = Find(KeyOf(a, b));
  return p && p->count > 0;
}

// suspend_ is left alone, because open scopes will still decrement it.
void ContactTracker::Clear() {
  slots_.clear();
  used_ = erased_ = 0;
  suspendedKeys_.clear();
  events_.clear();
}
