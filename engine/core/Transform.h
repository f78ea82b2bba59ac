#pragma once
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Position, rotation and scale relative to the parent; world values are
// derived on demand. The hierarchy itself is owned by GameObject; these are
// its views. Every set notifies the components of this subtree.
class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  // Written by physics after a step: does not notify the body back.
  void SetWorldPoseSilently(Vector3 p, Quaternion q);
  // The same in parent space, for callers that already know the parent's frame.
  void SetLocalPoseSilently(Vector3 localPosition, Quaternion localRotation);

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  void Translate(Vector3 d) { SetPosition(position() + d); }
  void Rotate(Vector3 euler) { SetLocalRotation(localRotation_ * Quaternion::Euler(euler)); }

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& path) const;  // "Child/Grandchild"
  Transform* root() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  template <class F>
  static void Fields(F& f) {
    f.Property("position", &Transform::localPosition, &Transform::SetLocalPosition);
    f.Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
    f.Property("scale", &Transform::localScale, &Transform::SetLocalScale);
  }

 protected:
  // Subclasses (RectTransform) extend change handling.
  virtual void OnLocalChanged() {}
  // After SetParent moved this transform (before the change is announced).
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}
  void NotifyChanged();

 private:
  friend class GameObject;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};
