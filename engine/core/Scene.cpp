/*
 * Lists the root objects not marked destroyed, and defines the destructor where GameObject is a
 * complete type.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}
