#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/AssetReference.h"

// Blocking loads tied to a scene object: each call's load lives as long as
// the object, so what it returns stays valid while the object lives.
class SceneObjectCatalogExtensions {
 public:
  template <class T>
  static std::shared_ptr<T> LoadAsset(GameObject* gameObject, std::string_view address) {
    return Engine::Current().assets().Load<T>(address, gameObject);
  }
  template <class T>
  static std::shared_ptr<T> LoadAsset(GameObject* gameObject, const AssetReference& reference) {
    return LoadAsset<T>(gameObject, reference.RuntimeKey());
  }
  // The template's component of type T, or null. Without a live object to
  // tie the load to, the template would be freed on return: null then.
  template <class T>
  static T* LoadComponent(GameObject* gameObject, std::string_view address) {
    if (!IsAlive(gameObject)) {
      Log::Error("template '" + std::string(address) + "' not loaded: no live object to tie it to");
      return nullptr;
    }
    auto t = Engine::Current().assets().Load<TemplateAsset>(address, gameObject);
    return t && t->root() ? t->root()->GetComponent<T>() : nullptr;
  }
};
