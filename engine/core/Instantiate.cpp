/*
 * Copies an object tree in two passes. The first creates all objects and components and records
 * each original with its copy in the CloneMap; the second copies fields through that map, so a
 * reference to something later in the tree already has a target. Both run in a staging scene that
 * is not live. The finished copy is then renamed, posed and handed to the engine, which takes
 * ownership.
 */
#include "engine/core/Instantiate.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {
// Structure first (objects and components), so that references anywhere in
// the tree can be remapped when the fields are copied.
std::unique_ptr<GameObject> CloneStructure(const GameObject* src, Scene* scene, GameObject* parent, CloneMap& map);

// Pairs components and children by index, which relies on CloneAccess::Make having created them in
// the same order as in the source.
void CopyFields(const GameObject* src, GameObject* dst, const CloneMap& map) {
  const auto& sc = src->components();
  const auto& dc = dst->components();
  for (size_t i = 0; i < sc.size() && i < dc.size(); ++i) {
    const TypeInfo* type = sc[i]->type();
    Component* s = sc[i].get();
    for (const auto& f : type->fields) f.copy(type->self(s), type->self(dc[i].get()), map);
    if (auto* sb = dynamic_cast<Behaviour*>(s)) static_cast<Behaviour*>(dc[i].get())->SetEnabled(sb->enabled());
  }
  for (size_t i = 0; i < src->children().size(); ++i)
    CopyFields(src->children()[i].get(), dst->children()[i].get(), map);
}

void Validate(GameObject* go) {
  // Indexing with the size read afresh keeps the loop valid if OnValidate adds a component, where
  // growth of the vector would invalidate an iterator.
  for (size_t i = 0; i < go->components().size(); ++i) go->components()[i]->OnValidate();
  for (size_t i = 0; i < go->children().size(); ++i) Validate(go->children()[i].get());
}
}  // namespace

// Friend access lives in one helper class to keep GameObject's privates private.
class CloneAccess {
 public:
  static std::unique_ptr<GameObject> Make(const GameObject* src, Scene* scene, GameObject* parent, CloneMap& map) {
    auto go = std::unique_ptr<GameObject>(new GameObject(src->name(), scene));
    go->parent_ = parent;
    go->activeSelf_ = src->activeSelf();
    go->layer_ = src->layer();
    go->tag_ = src->tag();
    // The shared pointers are copied, so the asset loads stay alive for the copy even after the
    // original is gone.
    go->boundAssets_ = src->boundAssets_;
    const auto& comps = src->components();
    // The constructor has already made a plain transform. Another kind must replace it before the
    // mapping below, or the map would keep a pointer to the deleted one.
    if (comps[0]->type() != go->transform()->type()) go->AddComponent(*comps[0]->type());
    map.map[src] = go.get();
    map.map[comps[0].get()] = go->transform();
    for (size_t i = 1; i < comps.size(); ++i) {
      const TypeInfo* type = comps[i]->type();
      // Skipping the component instead would shift the later indexes that CopyFields pairs up. The
      // partly built copy is freed as the exception unwinds.
      if (!type->create) throw std::logic_error("cannot copy component of type " + type->name);
      Component* c = go->AddComponent(*type);
      map.map[comps[i].get()] = c;
    }
    for (const auto& ch : src->children()) go->children_.push_back(CloneStructure(ch.get(), scene, go.get(), map));
    return go;
  }
  static void Rename(GameObject* go, std::string name) { go->name_ = std::move(name); }
  static void SetScene(GameObject* go, Scene* s) { go->SetSceneRecursive(s); }
};

namespace {
std::unique_ptr<GameObject> CloneStructure(const GameObject* src, Scene* scene, GameObject* parent, CloneMap& map) {
  return CloneAccess::Make(src, scene, parent, map);
}
}  // namespace

std::unique_ptr<GameObject> CloneDetached(const GameObject* original, Scene* scene, CloneMap& map) {
  // Built in a holder that is never live, so nothing wakes while fields are copied.
  Scene staging("<clone>", false);
  auto root = CloneStructure(original, &staging, nullptr, map);
  CopyFields(original, root.get(), map);
  Validate(root.get());
  // The staging scene dies on return, so every object in the copy must stop pointing to it first.
  CloneAccess::SetScene(root.get(), scene);
  return root;
}

namespace instantiate_detail {
GameObject* InstantiateMapped(const GameObject* original, Transform* parent, bool worldPositionStays, CloneMap& map,
                              const Vector3* position, const Quaternion* rotation) {
  if (!original) return nullptr;
  Engine& e = Engine::Current();
  auto root = CloneDetached(original, nullptr, map);
  CloneAccess::Rename(root.get(), original->name() + "(Clone)");
  GameObject* go = root.get();
  Transform* t = go->transform();
  const Transform* ot = original->transform();
  // The pose is set before the copy wakes, so Awake already sees it.
  Vector3 wp = position ? *position : ot->position();
  Quaternion wr = rotation ? *rotation : ot->rotation();
  // An explicit position is in world space. Without one, a copy of a child placed at the root
  // takes the original's world pose: local x 1 under an unrotated, unscaled parent at x 10 becomes
  // x 11. A copied root keeps its local values.
  const bool world = position || (parent ? worldPositionStays : original->parentObject() != nullptr);
  if (world) {
    t->SetLocalPosition(parent ? parent->InverseTransformPoint(wp) : wp);
    // Only position and rotation are converted; the local scale stays as copied.
    t->SetLocalRotation(parent ? Quaternion::Inverse(parent->rotation()) * wr : wr);
  }
  if (parent)
    e.AdoptChild(std::move(root), parent->gameObject());
  else
    e.AdoptRoot(std::move(root), e.activeScene());
  // Ownership has moved to the engine, but the object itself has not, so the pointer taken earlier
  // still refers to it.
  return go;
}
}  // namespace instantiate_detail

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  CloneMap map;
  return instantiate_detail::InstantiateMapped(original, parent, worldPositionStays, map, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  CloneMap map;
  return instantiate_detail::InstantiateMapped(original, parent, false, map, &position, &rotation);
}
