/*
 * Keeps an object's local position, rotation and scale, and works out world values by walking up
 * the parents on each call, with nothing cached. World setters convert their input to local values
 * first. Pose changes end in NotifyChanged, which tells the components of the whole subtree, or in
 * the silent setters just in OnLocalChanged. Moves in the hierarchy hand the owning unique_ptr
 * from one child or root list to another, and parent_ has to change along with it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
void NotifySubtree(GameObject* go) {
  // Index loops that read the size afresh, because a callback may add components or children and
  // so move the lists.
  for (size_t i = 0; i < go->components().size(); ++i) go->components()[i]->OnTransformChanged();
  for (size_t i = 0; i < go->children().size(); ++i) NotifySubtree(go->children()[i].get());
}
}  // namespace

void Transform::NotifyChanged() {
  OnLocalChanged();
  GameObject* go = gameObject();
  // Objects in a template's scene are not live, so their components hear nothing.
  if (go && go->scene() && go->scene()->live()) NotifySubtree(go);
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  NotifyChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  NotifyChanged();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  NotifyChanged();
}

Transform* Transform::parent() const {
  GameObject* p = gameObject() ? gameObject()->parentObject() : nullptr;
  return p ? p->transform() : nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies axis by axis and leaves rotation out, so below a turned parent with uneven scale
  // the result is only approximate.
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
  const Transform* pa = parent();
  SetLocalPosition(pa ? pa->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  const Transform* pa = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left to get the
  // local one back.
  SetLocalRotation(pa ? Quaternion::Inverse(pa->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  const Transform* pa = parent();
  localPosition_ = pa ? pa->InverseTransformPoint(p) : p;
  localRotation_ = (pa ? Quaternion::Inverse(pa->rotation()) * q : q).normalized();
  // Both values are set before this single call, so listeners never see the new position with the
  // old rotation.
  NotifyChanged();
}

void Transform::SetWorldPoseSilently(Vector3 p, Quaternion q) {
  const Transform* pa = parent();
  localPosition_ = pa ? pa->InverseTransformPoint(p) : p;
  localRotation_ = (pa ? Quaternion::Inverse(pa->rotation()) * q : q).normalized();
  OnLocalChanged();
}

void Transform::SetLocalPoseSilently(Vector3 localPosition, Quaternion localRotation) {
  localPosition_ = localPosition;
  localRotation_ = localRotation.normalized();
  OnLocalChanged();
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& ch = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return ch[index]->transform();
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  size_t start = 0;
  // "A/B" looks for child A, then for B below it. The first child of a name is taken, with no
  // return to a later one of the same name. A trailing slash leaves an empty last segment, which
  // matches only a child with an empty name.
  while (t && start <= path.size()) {
    size_t end = path.find('/', start);
    std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const Transform* next = nullptr;
    for (const auto& c : t->gameObject()->children())
      if (c->name() == seg) {
        next = c->transform();
        break;
      }
    t = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse an
  // object as its own parent.
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  const auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [go](const auto& p) { return p.get() == go; });
  if (it == list.end()) return;
  // Held here while out of the list, as erasing the slot would otherwise destroy the object.
  auto owned = std::move(*it);
  list.erase(it);
  // Clamped after the removal: with four siblings, index 9 becomes 3, the end of the remaining
  // three.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(owned));
  OnLocalChanged();
}

void Transform::SetAsLastSibling() {
  GameObject* go = gameObject();
  auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (np == go->parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: '" + go->name() + "' cannot become a child of its own descendant");
    return;
  }
  // World values must be read before the move, since they depend on the old parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  auto& from = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [go](const auto& p) { return p.get() == go; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  if (np) {
    np->children_.push_back(std::move(owned));
    go->parent_ = np;
    // The whole subtree follows when the new parent is in another scene. An object made a root
    // stays in its present scene.
    if (np->scene_ != go->scene_) go->SetSceneRecursive(np->scene_);
  } else {
    go->scene_->roots_.push_back(std::move(owned));
    go->parent_ = nullptr;
  }
  if (worldPositionStays) {
    // parent() already gives the new parent here, so the saved world pose is turned into local
    // values under it.
    const Transform* pa = parent();
    localPosition_ = pa ? pa->InverseTransformPoint(wp) : wp;
    localRotation_ = (pa ? Quaternion::Inverse(pa->rotation()) * wr : wr).normalized();
    Vector3 ps = pa ? pa->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 gives 3. Where the parent's scale is 0 the
    // world value is kept, as there is nothing to divide by.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  OnParentChanged(worldPositionStays);
  // New ancestors can change whether the object is active, so the engine is told once the links
  // and pose are in place.
  if (go->scene_ && go->scene_->live() && Engine::HasCurrent()) Engine::Current().OnActiveChanged(go);
  NotifyChanged();
}
