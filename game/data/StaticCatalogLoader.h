#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "game/data/AssetReference.h"

// Blocking loads whose catalog handle is released before the call returns.
// What the caller gets back is a counted handle of its own (the asset lives
// while it holds it), so nothing it receives can dangle. Unknown addresses
// give null (the catalog logs the error); the loaders add no check.
class StaticCatalogLoader {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view address) {
    return Engine::Current().assets().Load<T>(address);
  }
  template <class T>
  static std::shared_ptr<T> Load(const AssetReference& reference) {
    return Load<T>(reference.RuntimeKey());
  }
  // The asset (or null) is passed to action before the load is released.
  template <class T, class Action>
  static void Load(std::string_view address, Action&& action) {
    std::shared_ptr<T> handle = Engine::Current().assets().Load<T>(address);
    action(handle.get());
  }
  template <class T, class Action>
  static void Load(const AssetReference& reference, Action&& action) {
    Load<T>(reference.RuntimeKey(), std::forward<Action>(action));
  }

  // The template's component of type T, as a handle that keeps the template
  // loaded; null when the template or the component is missing.
  template <class T>
  static std::shared_ptr<T> LoadComponent(std::string_view address) {
    std::shared_ptr<TemplateAsset> t = Engine::Current().assets().Load<TemplateAsset>(address);
    T* c = t && t->root() ? t->root()->GetComponent<T>() : nullptr;
    if (!c) return nullptr;
    return std::shared_ptr<T>(t, c);
  }
  template <class T, class Action>
  static void LoadComponent(std::string_view address, Action&& action) {
    std::shared_ptr<TemplateAsset> t = Engine::Current().assets().Load<TemplateAsset>(address);
    action(t && t->root() ? t->root()->GetComponent<T>() : static_cast<T*>(nullptr));
  }
};
