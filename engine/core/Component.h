#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

// Per-frame moments a component type takes part in; found at registration by
// checking which virtuals the type overrides, so idle components cost nothing.
enum Moment : uint8_t {
  MomentFixedUpdate = 1 << 0,
  MomentUpdate = 1 << 1,
  MomentLateUpdate = 1 << 2,
  MomentOnGUI = 1 << 3,
};
constexpr int MomentListCount = 4;

// Something attached to a GameObject. Owned by its object.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const TypeInfo* type() const { return type_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Called when this object's transform (or an ancestor's) was set by code.
  virtual void OnTransformChanged() {}
  // Called after the component's fields were read from a document or copied.
  virtual void OnValidate() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool awoken_ = false;
};

// A component with an enabled flag and the moments of the frame loop.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

  // Frame-stepped routines hosted on this component. Step 0 runs inside the
  // call; the routine ends silently when this component stops running.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  friend class Engine;
  friend class DocumentReader;
  bool enabled_ = true;
  bool started_ = false;
  bool running_ = false;  // OnEnable delivered and OnDisable not yet
  uint8_t moments_ = 0;
  int slots_[MomentListCount] = {-1, -1, -1, -1};
};

// Moments that T overrides, computed at compile time.
template <class T>
constexpr uint8_t MomentsOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>) m |= MomentFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>) m |= MomentUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>) m |= MomentLateUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), decltype(&Behaviour::OnGUI)>) m |= MomentOnGUI;
    return m;
  }
}

// The GetComponent templates above are defined with GameObject; included last
// so that either header may come first.
#include "engine/core/GameObject.h"
