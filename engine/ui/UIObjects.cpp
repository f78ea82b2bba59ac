#include "engine/ui/UIObjects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
  auto* rt = go->AddComponent<RectTransform>();
  // The plain transform's position is kept: it becomes the anchored position.
  rt->SetLocalPosition(rt->localPosition());
  return rt;
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  EnsureRectTransform(go);
  return go;
}
