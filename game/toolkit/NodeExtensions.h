#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Operations on nodes of the scene hierarchy (their transforms). Searches call
// func on what matched and return whether anything did; they walk a snapshot
// of each child list, so func may destroy or move the nodes it is given.
struct NodeExtensions {
  // World position.
  static void SetPositionX(Transform* t, float f);
  static void SetPositionY(Transform* t, float f);
  static void SetPositionZ(Transform* t, float f);
  static void SetPosition(Transform* t, Vector2 v);  // x and y; z kept
  static void AddPositionX(Transform* t, float f);
  static void AddPositionY(Transform* t, float f);
  static void AddPositionZ(Transform* t, float f);
  static void AddPosition(Transform* t, Vector2 v);
  // Position relative to the parent.
  static void SetLocalPositionX(Transform* t, float f);
  static void SetLocalPositionY(Transform* t, float f);
  static void SetLocalPositionZ(Transform* t, float f);
  static void SetLocalPosition(Transform* t, Vector2 v);
  static void AddLocalPositionX(Transform* t, float f);
  static void AddLocalPositionY(Transform* t, float f);
  static void AddLocalPositionZ(Transform* t, float f);
  static void AddLocalPosition(Transform* t, Vector2 v);
  // Euler angles in degrees.
  static void SetEulerAnglesX(Transform* t, float f);
  static void SetEulerAnglesY(Transform* t, float f);
  static void SetEulerAnglesZ(Transform* t, float f);
  static void AddEulerAnglesX(Transform* t, float f);
  static void AddEulerAnglesY(Transform* t, float f);
  static void AddEulerAnglesZ(Transform* t, float f);
  static void SetLocalEulerAnglesX(Transform* t, float f);
  static void SetLocalEulerAnglesY(Transform* t, float f);
  static void SetLocalEulerAnglesZ(Transform* t, float f);
  static void AddLocalEulerAnglesX(Transform* t, float f);
  static void AddLocalEulerAnglesY(Transform* t, float f);
  static void AddLocalEulerAnglesZ(Transform* t, float f);
  // Local scale.
  static void SetLocalScaleX(Transform* t, float f);
  static void SetLocalScaleY(Transform* t, float f);
  static void SetLocalScaleZ(Transform* t, float f);
  static void SetLocalScale(Transform* t, Vector2 v);  // x and y; z kept
  static void SetLocalScale(Transform* t, float f);    // (f, f, f)
  static void MulLocalScaleX(Transform* t, float f);
  static void MulLocalScaleY(Transform* t, float f);
  static void MulLocalScaleZ(Transform* t, float f);
  static void MulLocalScale(Transform* t, Vector2 v);
  static void AddLocalScale(Transform* t, float f);  // f added to all three

  // Nearness of world (or, for the Local forms, local) positions.
  static bool NearCheck(const Transform* t, const Transform* other, float max);
  static bool NearCheck(const Transform* t, Vector3 point, float max);
  static bool NearCheckX(const Transform* t, const Transform* other, float max);
  static bool NearCheckX(const Transform* t, Vector3 point, float max);
  static bool NearCheckY(const Transform* t, const Transform* other, float max);
  static bool NearCheckY(const Transform* t, Vector3 point, float max);
  static bool NearCheckZ(const Transform* t, const Transform* other, float max);
  static bool NearCheckZ(const Transform* t, Vector3 point, float max);
  static bool LocalNearCheck(const Transform* t, const Transform* other, float max);
  static bool LocalNearCheck(const Transform* t, Vector3 point, float max);
  static bool LocalNearCheckX(const Transform* t, const Transform* other, float max);
  static bool LocalNearCheckX(const Transform* t, Vector3 point, float max);
  static bool LocalNearCheckY(const Transform* t, const Transform* other, float max);
  static bool LocalNearCheckY(const Transform* t, Vector3 point, float max);
  static bool LocalNearCheckZ(const Transform* t, const Transform* other, float max);
  static bool LocalNearCheckZ(const Transform* t, Vector3 point, float max);

  // XZ angle from the node's forward to the target.
  static float ForwardToTargetPositionXZAngle(const Transform* t, const Transform* target);
  static float ForwardToTargetPositionXZAngle(const Transform* t, Vector3 targetPosition);

  // child under parent with a zero local pose and unit scale.
  static void AddChild(Transform* parent, Transform* child);
  // child under parent, keeping its world position, world angles and local scale.
  static void AddChildKeepState(Transform* parent, Transform* child);
  static void SetParentKeepState(Transform* child, Transform* parent) { AddChildKeepState(parent, child); }

  // Upwards, from the nearest parent (the node itself excluded).
  template <class T>
  static bool FindParentsComponent(const Transform* t, const std::function<void(T*)>& func) {
    for (Transform* p = t->parent(); p; p = p->parent())
      if (T* c = p->gameObject()->GetComponent<T>()) {
        func(c);
        return true;
      }
    return false;
  }
  template <class T>
  static bool FindAllParentsComponent(const Transform* t, const std::function<void(T*)>& func) {
    bool any = false;
    for (Ref<Transform> p : Parents(t))
      if (p)
        if (T* c = p->gameObject()->GetComponent<T>()) {
          func(c);
          any = true;
        }
    return any;
  }
  // Every parent, nearest first.
  static bool FindAllParents(const Transform* t, const std::function<void(Transform*)>& func);
  static bool FindParentByName(const Transform* t, const std::string& name, const std::function<void(Transform*)>& func);
  static bool FindParentByContainsName(const Transform* t, const std::string& text,
                                       const std::function<void(Transform*)>& func);

  // On the node itself.
  template <class T>
  static bool FindComponent(const Transform* t, const std::function<void(T*)>& func) {
    if (T* c = t->gameObject()->GetComponent<T>()) {
      func(c);
      return true;
    }
    return false;
  }
  template <class T>
  static bool FindComponents(const Transform* t, const std::function<void(T*)>& func) {
    bool any = false;
    for (T* c : t->gameObject()->GetComponents<T>()) {
      func(c);
      any = true;
    }
    return any;
  }

  // Downwards. The direct children in order; the first that has the component.
  template <class T>
  static bool FindChildComponent(const Transform* t, const std::function<void(T*)>& func) {
    for (Ref<Transform> ch : Children(t))
      if (ch)
        if (T* c = ch->gameObject()->GetComponent<T>()) {
          func(c);
          return true;
        }
    return false;
  }
  // Every direct child that has the component.
  template <class T>
  static bool FindAllChildComponent(const Transform* t, const std::function<void(T*)>& func) {
    bool any = false;
    for (Ref<Transform> ch : Children(t))
      if (ch)
        if (T* c = ch->gameObject()->GetComponent<T>()) {
          func(c);
          any = true;
        }
    return any;
  }
  // The direct children first, then each child's subtree in order; the first hit.
  template <class T>
  static bool FindChildrensComponent(const Transform* t, const std::function<void(T*)>& func) {
    if (FindChildComponent<T>(t, func)) return true;
    for (Ref<Transform> ch : Children(t))
      if (ch && FindChildrensComponent<T>(ch.Get(), func)) return true;
    return false;
  }
  // Each child's components of the kind, then its subtree: every match, depth first.
  template <class T>
  static bool FindAllChildrensComponent(const Transform* t, const std::function<void(T*)>& func) {
    bool any = false;
    for (Ref<Transform> ch : Children(t)) {
      if (!ch) continue;
      for (T* c : ch->gameObject()->GetComponents<T>()) {
        func(c);
        any = true;
      }
      if (ch && FindAllChildrensComponent<T>(ch.Get(), func)) any = true;
    }
    return any;
  }
  // Every descendant in pre-order.
  static bool FindAllChildrens(const Transform* t, const std::function<void(Transform*)>& func);
  static std::vector<Transform*> AllChildrens(const Transform* t);
  // The first direct child with exactly that name.
  static bool FindChildByName(const Transform* t, const std::string& name, const std::function<void(Transform*)>& func);
  // The direct children first, then each subtree in order; the first hit.
  static bool FindChildrensByName(const Transform* t, const std::string& name,
                                  const std::function<void(Transform*)>& func);

  // Destroys the children now, first to last.
  static void DestroyAllChildrens(Transform* t);
  // The node and every descendant. A layer outside 0..31 throws
  // std::out_of_range, an unknown name std::invalid_argument.
  static void SetLayer(Transform* t, int layer);
  static void SetLayer(Transform* t, const std::string& layerName);

  // Centre mapped through the node's transform (or its inverse); size twice
  // the mapped max corner minus the mapped centre. B has center and size.
  template <class B>
  static B TransformBounds(const Transform* t, const B& bounds) {
    const Vector3 c = t->TransformPoint(bounds.center);
    const Vector3 m = t->TransformPoint(bounds.center + bounds.size * 0.5f);
    B out = bounds;
    out.center = c;
    out.size = (m - c) * 2.0f;
    return out;
  }
  template <class B>
  static B InverseTransformBounds(const Transform* t, const B& bounds) {
    const Vector3 c = t->InverseTransformPoint(bounds.center);
    const Vector3 m = t->InverseTransformPoint(bounds.center + bounds.size * 0.5f);
    B out = bounds;
    out.center = c;
    out.size = (m - c) * 2.0f;
    return out;
  }

  // Names from the root down, joined by "/".
  static std::string GetPath(const Transform* t);

 private:
  static std::vector<Ref<Transform>> Children(const Transform* t);
  static std::vector<Ref<Transform>> Parents(const Transform* t);
};
