/*
 * Lets a component load assets without naming its scene object, by forwarding each call with the
 * component's own gameObject.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/data/SceneObjectCatalogExtensions.h"

// Blocking loads tied to a component's scene object.
class ComponentCatalogExtensions {
 public:
  // The component pointer is dereferenced at once here and in the overloads below, so it must not
  // be null.
  template <class T>
  static std::shared_ptr<T> LoadAsset(const Component* component, std::string_view address) {
    return SceneObjectCatalogExtensions::LoadAsset<T>(component->gameObject(), address);
  }
  template <class T>
  static std::shared_ptr<T> LoadAsset(const Component* component, const AssetReference& reference) {
    return SceneObjectCatalogExtensions::LoadAsset<T>(component->gameObject(), reference);
  }
  template <class T>
  static T* LoadComponent(const Component* component, std::string_view address) {
    return SceneObjectCatalogExtensions::LoadComponent<T>(component->gameObject(), address);
  }
};
