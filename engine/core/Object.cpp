/*
 * Gives each object a slot in one table and turns ids back into pointers. An id matches only while
 * its slot has the same generation, so it goes stale when the object dies, even if the slot is
 * reused. Destruction requests are passed on to the engine.
 */
#include "engine/core/Object.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
struct Slot {
  Object* ptr = nullptr;
  uint32_t generation = 1;
};
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it is the null id
  std::vector<uint32_t> free;
};
ObjectTable& Table() {
  static ObjectTable t;
  return t;
}
}  // namespace

Object::Object() {
  auto& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].ptr = this;
  id_ = {index, t.slots[index].generation};
}

Object::~Object() {
  auto& t = Table();
  Slot& s = t.slots[id_.index];
  assert(s.ptr == this);
  s.ptr = nullptr;
  // An object with id {5, 1} leaves slot 5 at generation 2, so the next one there gets {5, 2} and
  // the old id no longer resolves.
  ++s.generation;
  t.free.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
  if (!id) return nullptr;
  auto& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  if (s.generation != id.generation || !s.ptr || s.ptr->destroyed_) return nullptr;
  return s.ptr;
}

// Unlike Resolve, this still finds an object that is marked destroyed but not yet deleted.
Object* Object::ResolveEvenIfDestroyed(ObjectId id) {
  if (!id) return nullptr;
  auto& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.ptr : nullptr;
}

bool IsAlive(const Object* o) { return o && !o->IsDestroyed(); }

void Object::Destroy(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) return Destroy(go);
  // Null and repeated calls end here, so an object is deferred only once.
  if (!IsAlive(obj)) return;
  auto* c = dynamic_cast<Component*>(obj);
  assert(c && "only objects and components can be destroyed");
  Engine::Current().DeferDestroy(c);
}

void Object::Destroy(GameObject* obj) {
  if (!IsAlive(obj)) return;
  Engine::Current().DeferDestroy(obj);
}

void Object::DestroyImmediate(Object* obj) {
  // Only null is refused, so an object already waiting for deferred removal can still be removed
  // now.
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    Engine::Current().DestroyNow(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    Engine::Current().DestroyNow(c);
}

void Object::DontDestroyOnLoad(GameObject* obj) { Engine::Current().MakePersistent(obj); }
