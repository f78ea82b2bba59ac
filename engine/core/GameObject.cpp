/*
 * Keeps the tree of scene objects, where each object owns its components and children and holds
 * plain pointers back to its parent and scene. Components and the active flag are changed on the
 * object first; the engine hears of it afterwards, and only when the scene is live.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

// The transform is wired by hand because AddComponent, given a transform type, reads transform_
// and overwrites components_[0], and neither exists yet.
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->type_ = ComponentRegistry::Of<Transform>();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components, so nothing outlives what it sits on.
  children_.clear();
  while (components_.size() > 0) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Current();
  Scene* scene = parent ? parent->gameObject()->scene() : e.activeScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* go = owned.get();
  if (parent) {
    go->parent_ = parent->gameObject();
    // Under an inactive parent the new object starts inactive in the hierarchy, although its own
    // flag is true.
    go->activeInHierarchy_ = go->parent_->activeInHierarchy_;
    go->parent_->children_.push_back(std::move(owned));
  } else {
    scene->roots_.push_back(std::move(owned));
  }
  return go;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (scene_ && scene_->live() && Engine::HasCurrent()) {
    // At this call activeSelf_ is already new, while activeInHierarchy_ still holds the old result
    // for the whole subtree.
    Engine::Current().OnActiveChanged(this);
  } else {
    // Not live: only keep the cached flags right.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  }
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  c->gameObject_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  if (type.isTransform) {
    // A transform of another kind replaces the plain one, keeping its values.
    auto* nt = static_cast<Transform*>(raw);
    nt->localPosition_ = transform_->localPosition_;
    nt->localRotation_ = transform_->localRotation_;
    nt->localScale_ = transform_->localScale_;
    // This destroys the old transform, so its values have to be copied out before.
    components_[0] = std::move(c);
    transform_ = nt;
    return raw;
  }
  components_.push_back(std::move(c));
  if (scene_ && scene_->live() && Engine::HasCurrent()) Engine::Current().OnComponentAdded(raw);
  return raw;
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& c : children_) c->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  GameObject* found = nullptr;
  const bool isPath = nameOrPath.find('/') != std::string::npos;
  // The walk cannot be stopped early, so after the first match the callback does nothing. A name
  // containing a slash is compared only as a full path.
  Engine::Current().ForEachObject(
      [&](GameObject* go) {
        if (found) return;
        if (isPath ? go->path() == nameOrPath : go->name() == nameOrPath) found = go;
      },
      false);
  return found;
}
