/*
 * Gives short forms for changing and comparing Transforms and for walking their hierarchy. The
 * per-axis helpers read a whole vector, change one component through Vector3Extensions and write
 * the whole vector back. The hierarchy helpers hand each Transform found to a callback and return
 * whether there was one. Walks that go on after a callback hold Ref snapshots, since the callback
 * may destroy or move objects; the single-match searches stop after their call. Transforms whose
 * values are read are dereferenced directly and must not be null.
 */
#include "game/toolkit/NodeExtensions.h"

#include <stdexcept>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "game/toolkit/Vector3Extensions.h"

using V3 = Vector3Extensions;

void NodeExtensions::SetPositionX(Transform* t, float f) { t->SetPosition(V3::SetX(t->position(), f)); }
void NodeExtensions::SetPositionY(Transform* t, float f) { t->SetPosition(V3::SetY(t->position(), f)); }
void NodeExtensions::SetPositionZ(Transform* t, float f) { t->SetPosition(V3::SetZ(t->position(), f)); }
// The Vector2 forms of the position helpers leave z as it was.
void NodeExtensions::SetPosition(Transform* t, Vector2 v) { t->SetPosition({v.x, v.y, t->position().z}); }
void NodeExtensions::AddPositionX(Transform* t, float f) { t->SetPosition(V3::AddX(t->position(), f)); }
void NodeExtensions::AddPositionY(Transform* t, float f) { t->SetPosition(V3::AddY(t->position(), f)); }
void NodeExtensions::AddPositionZ(Transform* t, float f) { t->SetPosition(V3::AddZ(t->position(), f)); }
void NodeExtensions::AddPosition(Transform* t, Vector2 v) {
  const Vector3 p = t->position();
  t->SetPosition({p.x + v.x, p.y + v.y, p.z});
}

void NodeExtensions::SetLocalPositionX(Transform* t, float f) { t->SetLocalPosition(V3::SetX(t->localPosition(), f)); }
void NodeExtensions::SetLocalPositionY(Transform* t, float f) { t->SetLocalPosition(V3::SetY(t->localPosition(), f)); }
void NodeExtensions::SetLocalPositionZ(Transform* t, float f) { t->SetLocalPosition(V3::SetZ(t->localPosition(), f)); }
void NodeExtensions::SetLocalPosition(Transform* t, Vector2 v) {
  t->SetLocalPosition({v.x, v.y, t->localPosition().z});
}
void NodeExtensions::AddLocalPositionX(Transform* t, float f) { t->SetLocalPosition(V3::AddX(t->localPosition(), f)); }
void NodeExtensions::AddLocalPositionY(Transform* t, float f) { t->SetLocalPosition(V3::AddY(t->localPosition(), f)); }
void NodeExtensions::AddLocalPositionZ(Transform* t, float f) { t->SetLocalPosition(V3::AddZ(t->localPosition(), f)); }
void NodeExtensions::AddLocalPosition(Transform* t, Vector2 v) {
  const Vector3 p = t->localPosition();
  t->SetLocalPosition({p.x + v.x, p.y + v.y, p.z});
}

// The other two angles are written back as eulerAngles() reports them, so the result depends on
// the angles it returns, not on those last set.
void NodeExtensions::SetEulerAnglesX(Transform* t, float f) { t->SetEulerAngles(V3::SetX(t->eulerAngles(), f)); }
void NodeExtensions::SetEulerAnglesY(Transform* t, float f) { t->SetEulerAngles(V3::SetY(t->eulerAngles(), f)); }
void NodeExtensions::SetEulerAnglesZ(Transform* t, float f) { t->SetEulerAngles(V3::SetZ(t->eulerAngles(), f)); }
void NodeExtensions::AddEulerAnglesX(Transform* t, float f) { t->SetEulerAngles(V3::AddX(t->eulerAngles(), f)); }
void NodeExtensions::AddEulerAnglesY(Transform* t, float f) { t->SetEulerAngles(V3::AddY(t->eulerAngles(), f)); }
void NodeExtensions::AddEulerAnglesZ(Transform* t, float f) { t->SetEulerAngles(V3::AddZ(t->eulerAngles(), f)); }
void NodeExtensions::SetLocalEulerAnglesX(Transform* t, float f) {
  t->SetLocalEulerAngles(V3::SetX(t->localEulerAngles(), f));
}
void NodeExtensions::SetLocalEulerAnglesY(Transform* t, float f) {
  t->SetLocalEulerAngles(V3::SetY(t->localEulerAngles(), f));
}
void NodeExtensions::SetLocalEulerAnglesZ(Transform* t, float f) {
  t->SetLocalEulerAngles(V3::SetZ(t->localEulerAngles(), f));
}
void NodeExtensions::AddLocalEulerAnglesX(Transform* t, float f) {
  t->SetLocalEulerAngles(V3::AddX(t->localEulerAngles(), f));
}
void NodeExtensions::AddLocalEulerAnglesY(Transform* t, float f) {
  t->SetLocalEulerAngles(V3::AddY(t->localEulerAngles(), f));
}
void NodeExtensions::AddLocalEulerAnglesZ(Transform* t, float f) {
  t->SetLocalEulerAngles(V3::AddZ(t->localEulerAngles(), f));
}

void NodeExtensions::SetLocalScaleX(Transform* t, float f) { t->SetLocalScale(V3::SetX(t->localScale(), f)); }
void NodeExtensions::SetLocalScaleY(Transform* t, float f) { t->SetLocalScale(V3::SetY(t->localScale(), f)); }
void NodeExtensions::SetLocalScaleZ(Transform* t, float f) { t->SetLocalScale(V3::SetZ(t->localScale(), f)); }
void NodeExtensions::SetLocalScale(Transform* t, Vector2 v) { t->SetLocalScale({v.x, v.y, t->localScale().z}); }
// Sets z as well, unlike the Vector2 overload above, which keeps it.
void NodeExtensions::SetLocalScale(Transform* t, float f) { t->SetLocalScale({f, f, f}); }
void NodeExtensions::MulLocalScaleX(Transform* t, float f) { t->SetLocalScale(V3::MulX(t->localScale(), f)); }
void NodeExtensions::MulLocalScaleY(Transform* t, float f) { t->SetLocalScale(V3::MulY(t->localScale(), f)); }
void NodeExtensions::MulLocalScaleZ(Transform* t, float f) { t->SetLocalScale(V3::MulZ(t->localScale(), f)); }
// Multiplies x and y only: scale (2, 3, 4) with (2, 0.5) becomes (4, 1.5, 4).
void NodeExtensions::MulLocalScale(Transform* t, Vector2 v) {
  const Vector3 s = t->localScale();
  t->SetLocalScale({s.x * v.x, s.y * v.y, s.z});
}
// Adds the same amount to all three axes, so the proportions change: (1, 2, 3) plus 1 is (2, 3,
// 4).
void NodeExtensions::AddLocalScale(Transform* t, float f) {
  const Vector3 s = t->localScale();
  t->SetLocalScale({s.x + f, s.y + f, s.z + f});
}

// The NearCheck family compares world positions, so the two Transforms may have different parents.
bool NodeExtensions::NearCheck(const Transform* t, const Transform* o, float max) {
  return V3::NearCheck(t->position(), o->position(), max);
}
bool NodeExtensions::NearCheck(const Transform* t, Vector3 p, float max) { return V3::NearCheck(t->position(), p, max); }
bool NodeExtensions::NearCheckX(const Transform* t, const Transform* o, float max) {
  return V3::NearCheckX(t->position(), o->position(), max);
}
bool NodeExtensions::NearCheckX(const Transform* t, Vector3 p, float max) { return V3::NearCheckX(t->position(), p, max); }
bool NodeExtensions::NearCheckY(const Transform* t, const Transform* o, float max) {
  return V3::NearCheckY(t->position(), o->position(), max);
}
bool NodeExtensions::NearCheckY(const Transform* t, Vector3 p, float max) { return V3::NearCheckY(t->position(), p, max); }
bool NodeExtensions::NearCheckZ(const Transform* t, const Transform* o, float max) {
  return V3::NearCheckZ(t->position(), o->position(), max);
}
bool NodeExtensions::NearCheckZ(const Transform* t, Vector3 p, float max) { return V3::NearCheckZ(t->position(), p, max); }
// The local checks compare raw local positions. Between two Transforms this measures their
// distance only if they share a parent, and then in that parent's units.
bool NodeExtensions::LocalNearCheck(const Transform* t, const Transform* o, float max) {
  return V3::NearCheck(t->localPosition(), o->localPosition(), max);
}
// p must be given in the space of t's parent, not in world space.
bool NodeExtensions::LocalNearCheck(const Transform* t, Vector3 p, float max) {
  return V3::NearCheck(t->localPosition(), p, max);
}
bool NodeExtensions::LocalNearCheckX(const Transform* t, const Transform* o, float max) {
  return V3::NearCheckX(t->localPosition(), o->localPosition(), max);
}
bool NodeExtensions::LocalNearCheckX(const Transform* t, Vector3 p, float max) {
  return V3::NearCheckX(t->localPosition(), p, max);
}
bool NodeExtensions::LocalNearCheckY(const Transform* t, const Transform* o, float max) {
  return V3::NearCheckY(t->localPosition(), o->localPosition(), max);
}
bool NodeExtensions::LocalNearCheckY(const Transform* t, Vector3 p, float max) {
  return V3::NearCheckY(t->localPosition(), p, max);
}
bool NodeExtensions::LocalNearCheckZ(const Transform* t, const Transform* o, float max) {
  return V3::NearCheckZ(t->localPosition(), o->localPosition(), max);
}
bool NodeExtensions::LocalNearCheckZ(const Transform* t, Vector3 p, float max) {
  return V3::NearCheckZ(t->localPosition(), p, max);
}

float NodeExtensions::ForwardToTargetPositionXZAngle(const Transform* t, const Transform* target) {
  return ForwardToTargetPositionXZAngle(t, target->position());
}
// Takes the position and facing of t in world space, so targetPosition must be a world position
// too.
float NodeExtensions::ForwardToTargetPositionXZAngle(const Transform* t, Vector3 targetPosition) {
  return V3::ForwardToTargetPositionXZAngle(t->position(), t->forward(), targetPosition);
}

// Places the child exactly on the parent with no rotation or scaling of its own; its former
// placement is lost.
void NodeExtensions::AddChild(Transform* parent, Transform* child) {
  // The parent is set first so that the local values below are relative to the new one.
  child->SetParent(parent, false);
  child->SetLocalPosition(Vector3::zero());
  child->SetLocalEulerAngles(Vector3::zero());
  child->SetLocalScale(Vector3::one());
}

// Keeps the world position and world angles, but the local scale. A child of local scale 2 moved
// from a parent of scale 1 to one of scale 3 still has local scale 2, so it looks three times as
// large.
void NodeExtensions::AddChildKeepState(Transform* parent, Transform* child) {
  // Read before SetParent, since changing the parent may change what these calls return.
  const Vector3 position = child->position();
  const Vector3 angles = child->eulerAngles();
  const Vector3 scale = child->localScale();
  child->SetParent(parent);
  child->SetPosition(position);
  child->SetEulerAngles(angles);
  child->SetLocalScale(scale);
}

// Returns a snapshot of the direct children in sibling order. Callers can loop over it while the
// hierarchy changes, provided they test each Ref before use.
std::vector<Ref<Transform>> NodeExtensions::Children(const Transform* t) {
  std::vector<Ref<Transform>> out;
  const int n = t->childCount();
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.emplace_back(t->GetChild(i));
  return out;
}

// Nearest parent first and the root last; empty when t is itself a root.
std::vector<Ref<Transform>> NodeExtensions::Parents(const Transform* t) {
  std::vector<Ref<Transform>> out;
  for (Transform* p = t->parent(); p; p = p->parent()) out.emplace_back(p);
  return out;
}

// Calls func for each ancestor, nearest first. The list is fixed before the first call, so
// reparenting inside func does not alter the walk.
bool NodeExtensions::FindAllParents(const Transform* t, const std::function<void(Transform*)>& func) {
  bool any = false;
  for (Ref<Transform> p : Parents(t))
    if (p) {
      // The test above skips an ancestor that an earlier call destroyed.
      func(p.Get());
      any = true;
    }
  return any;
}

// Calls func for the nearest ancestor with exactly this name and stops. t itself is not
// considered.
bool NodeExtensions::FindParentByName(const Transform* t, const std::string& name,
                                      const std::function<void(Transform*)>& func) {
  for (Transform* p = t->parent(); p; p = p->parent())
    if (p->gameObject()->name() == name) {
      func(p);
      // Returning straight after the call means p is not used again, so func may destroy it.
      return true;
    }
  return false;
}

// Like FindParentByName, but a part of the name is enough; the match is case-sensitive.
bool NodeExtensions::FindParentByContainsName(const Transform* t, const std::string& text,
                                              const std::function<void(Transform*)>& func) {
  for (Transform* p = t->parent(); p; p = p->parent())
    if (p->gameObject()->name().find(text) != std::string::npos) {
      func(p);
      return true;
    }
  return false;
}

// Visits all descendants depth first, a parent before its children: for A with child A1, then B,
// the order is A, A1, B. t itself is not visited.
bool NodeExtensions::FindAllChildrens(const Transform* t, const std::function<void(Transform*)>& func) {
  bool any = false;
  // The children are listed before func runs, so ones it adds directly under t are not visited,
  // while ones it adds under ch are.
  for (Ref<Transform> ch : Children(t)) {
    if (!ch) continue;
    func(ch.Get());
    any = true;
    // Tested again because func may have destroyed the child. The nested result is not needed, as
    // any is already true.
    if (ch) FindAllChildrens(ch.Get(), func);
  }
  return any;
}

// The pointers are raw, so the list must not be used after any object in it has been destroyed.
std::vector<Transform*> NodeExtensions::AllChildrens(const Transform* t) {
  std::vector<Transform*> out;
  FindAllChildrens(t, [&out](Transform* d) { out.push_back(d); });
  return out;
}

// Looks at direct children only and stops at the first match in sibling order.
bool NodeExtensions::FindChildByName(const Transform* t, const std::string& name,
                                     const std::function<void(Transform*)>& func) {
  for (int i = 0; i < t->childCount(); ++i)
    if (Transform* ch = t->GetChild(i); ch->gameObject()->name() == name) {
      func(ch);
      return true;
    }
  return false;
}

// Checks the direct children of a node first, then searches each child's subtree in turn. The
// match is therefore not always the shallowest: with A/x/N and B/N under t, A's subtree is
// finished first and A/x/N is found.
bool NodeExtensions::FindChildrensByName(const Transform* t, const std::string& name,
                                         const std::function<void(Transform*)>& func) {
  if (FindChildByName(t, name, func)) return true;
  for (Ref<Transform> ch : Children(t))
    if (ch && FindChildrensByName(ch.Get(), name, func)) return true;
  // Reached only when func has not been called in this subtree, so func runs at most once per
  // search.
  return false;
}

void NodeExtensions::DestroyAllChildrens(Transform* t) {
  // A child that cannot go now (it is already being destroyed, e.g. this runs
  // from its own OnDestroy) is stepped over instead of retried forever.
  int i = 0;
  // The count is read anew each time because destroying a child shrinks the list. With A, B and C,
  // where B cannot go, A is removed, i moves past B, C is removed, and the loop ends with B left.
  while (i < t->childCount()) {
    // The id is saved as a value, so it can still be compared once the child is gone.
    const ObjectId child = t->GetChild(i)->GetInstanceID();
    Object::DestroyImmediate(t->GetChild(i)->gameObject());
    // The same id in the same slot means the child stayed; otherwise the next sibling has moved
    // into slot i and i must not advance.
    if (i < t->childCount() && t->GetChild(i)->GetInstanceID() == child) ++i;
  }
}

// Applies the layer to t and its whole subtree. The range is checked before the first write, so a
// bad layer throws with nothing changed.
void NodeExtensions::SetLayer(Transform* t, int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("SetLayer: layer " + std::to_string(layer) + " is not 0..31");
  t->gameObject()->SetLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i), layer);
}

void NodeExtensions::SetLayer(Transform* t, const std::string& layerName) {
  const int layer = LayerMask::NameToLayer(layerName);
  // A negative result marks an unknown name. It is caught here so that the error names the layer
  // asked for instead of reporting a number out of range.
  if (layer < 0) throw std::invalid_argument("SetLayer: no layer is named \"" + layerName + "\"");
  SetLayer(t, layer);
}

// Builds the path from t upwards, putting each parent's name in front: for leaf under mid under
// root the text grows from "leaf" to "mid/leaf" to "root/mid/leaf". There is no leading slash, and
// a root gives just its name.
std::string NodeExtensions::GetPath(const Transform* t) {
  std::string path = t->gameObject()->name();
  for (const Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}
