#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Identity of a live engine object: a slot index and the slot's generation.
// A stale id (its object gone) never matches the slot's current generation.
struct ObjectId {
  uint32_t index = 0;  // 0 is "none"
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class GameObject;

// Base of GameObject and Component. Every object has a slot in the process's
// object table from construction to destruction; Ref<T> reads through it.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId GetInstanceID() const { return id_; }
  // True from Destroy() on, even while the object still waits for the end of
  // the frame; weak references read as empty from then.
  bool IsDestroyed() const { return destroyed_; }

  // Removed at the end of the frame.
  static void Destroy(Object* obj);
  static void Destroy(GameObject* obj);
  // Removed now. Not for use inside that object's own callbacks.
  static void DestroyImmediate(Object* obj);
  static void DontDestroyOnLoad(GameObject* obj);

  // Looks an id up; null when the object is gone or destroyed.
  static Object* Resolve(ObjectId id);

 protected:
  friend class GameObject;
  static Object* ResolveEvenIfDestroyed(ObjectId id);
  friend class Engine;
  bool destroyed_ = false;

 private:
  ObjectId id_;
};

bool IsAlive(const Object* o);
