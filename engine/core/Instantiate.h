#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Copies an object (or a template's root) with its components, fields and
// children, names the copy "<name>(Clone)" and wakes it in the active scene
// or under parent. References inside the copied tree point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// The copy without waking it (documents embedding a template). The root is
// named as the original and owned by the caller.
std::unique_ptr<GameObject> CloneDetached(const GameObject* original, Scene* scene, CloneMap& map);

namespace instantiate_detail {
GameObject* InstantiateMapped(const GameObject* original, Transform* parent, bool worldPositionStays, CloneMap& map,
                              const Vector3* position, const Quaternion* rotation);
}

template <class T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  CloneMap map;
  instantiate_detail::InstantiateMapped(original->gameObject(), parent, worldPositionStays, map, nullptr, nullptr);
  return static_cast<T*>(map.Map(const_cast<T*>(original)));
}

template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!original) return nullptr;
  CloneMap map;
  instantiate_detail::InstantiateMapped(original->gameObject(), parent, false, map, &position, &rotation);
  return static_cast<T*>(map.Map(const_cast<T*>(original)));
}
