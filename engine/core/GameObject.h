#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/ComponentRegistryFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Scene;

// A named node of a scene: an active flag, a layer, a transform, components
// and children, all owned by it.
class GameObject : public Object {
 public:
  // A new active object at the root of the active scene (or under parent).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parentObject() const { return parent_; }
  // Path from the root, "Root/Child/Me".
  std::string path() const;

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(*ComponentRegistry_Of<T>()));
  }
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Calls f(T*) for each live component of type T in order, without building
  // a list (per-frame paths must not allocate). Components added meanwhile
  // are visited too; f must not remove any.
  template <class T, class F>
  void ForEachComponent(F&& f) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Keeps an asset load alive as long as this object lives.
  void BindAsset(std::shared_ptr<void> load) { boundAssets_.push_back(std::move(load)); }
  size_t boundAssetCount() const { return boundAssets_.size(); }

  // Active object found by name, or by path "Root/Child", in loaded scenes.
  static GameObject* Find(const std::string& nameOrPath);

 private:
  friend class Engine;
  friend class Transform;
  friend class DocumentReader;
  friend class Scene;
  friend class CloneAccess;
  GameObject(std::string name, Scene* scene);
  void SetSceneRecursive(Scene* s);
  // Recomputes activeInHierarchy for this subtree, without callbacks.
  void RefreshActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<void>> boundAssets_;
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  return out;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& f) const {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (auto* t = ComponentCast<T>(c); t && !c->IsDestroyed()) f(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& ch : children_)
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& ch : children_)
    for (T* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

// Templates above need the registry; included last so either header may come first.
#include "engine/core/ComponentRegistry.h"
