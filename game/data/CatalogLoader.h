#pragma once
#include "engine/core/Ref.h"
#include "game/data/SceneObjectCatalogExtensions.h"

// Loads tied to a given object, or to the loader's default object when none
// is given. The default is held weakly: once it is destroyed, loads without
// a target are not tied to anything and the caller's handle alone keeps them.
class CatalogLoader {
 public:
  explicit CatalogLoader(GameObject* defaultBindTarget) : defaultBindTarget_(defaultBindTarget) {}

  template <class T>
  std::shared_ptr<T> Load(std::string_view address, GameObject* bindTarget = nullptr) const {
    return SceneObjectCatalogExtensions::LoadAsset<T>(Target(bindTarget), address);
  }
  template <class T>
  std::shared_ptr<T> Load(const AssetReference& reference, GameObject* bindTarget = nullptr) const {
    return Load<T>(reference.RuntimeKey(), bindTarget);
  }
  template <class T>
  T* LoadComponent(std::string_view address, GameObject* bindTarget = nullptr) const {
    return SceneObjectCatalogExtensions::LoadComponent<T>(Target(bindTarget), address);
  }

  GameObject* defaultBindTarget() const { return defaultBindTarget_.Get(); }

 private:
  GameObject* Target(GameObject* bindTarget) const { return bindTarget ? bindTarget : defaultBindTarget_.Get(); }
  Ref<GameObject> defaultBindTarget_;
};
