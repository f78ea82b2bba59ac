#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

// The one table that knows each component type's name, factory, fields and
// methods. Documents, Instantiate and defaults all go through it. Each module
// registers its types once at start (see its Register*Components function).
class ComponentRegistry {
 public:
  template <class T>
  static const TypeInfo& Register(const std::string& name);

  static const TypeInfo* Find(const std::string& name);
  // Type info of T; an unregistered T gets an entry without name lookup.
  template <class T>
  static const TypeInfo* Of();

 private:
  template <class T>
  static TypeInfo& Slot();
  static std::unordered_map<std::string, const TypeInfo*>& ByName();
  static std::string Demangle(const char* name);
};

template <class T>
concept HasFieldList = requires(FieldList<T>& f) { T::Fields(f); };

template <class T>
TypeInfo& ComponentRegistry::Slot() {
  static TypeInfo info = [] {
    TypeInfo t;
    t.name = Demangle(typeid(T).name());
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    t.moments = MomentsOf<T>();
    t.isTransform = std::is_base_of_v<Transform, T>;
    if constexpr (HasFieldList<T>) {
      FieldList<T> f;
      T::Fields(f);
      t.fields = std::move(f.fields);
      t.methods = std::move(f.methods);
    }
    return t;
  }();
  return info;
}

template <class T>
const TypeInfo* ComponentRegistry::Of() {
  return &Slot<T>();
}

template <class T>
const TypeInfo& ComponentRegistry::Register(const std::string& name) {
  TypeInfo& t = Slot<T>();
  t.name = name;
  ByName()[name] = &t;
  return t;
}

template <class T>
const TypeInfo* ComponentRegistry_Of() {
  return ComponentRegistry::Of<T>();
}

// The engine core's own types (Transform).
void RegisterCoreComponents();
