#pragma once
#include <string>

class GameObject;
class RectTransform;
class Transform;

// Every UI element sits on a RectTransform; code that makes elements (and
// components that need one) get it here, replacing a plain transform.
RectTransform* EnsureRectTransform(GameObject* go);
// A new object with a RectTransform, under parent (or at the scene root).
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);
