#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"

class Component;
class GameObject;
class Object;
class DocumentReader;

// What a field reader needs: where it is (for errors) and how to resolve
// in-document references and asset addresses.
struct ReadContext {
  DocumentReader* reader = nullptr;  // null when reading outside a document
  GameObject* owner = nullptr;       // object the field belongs to; asset loads are tied to it
};

// Template object/component -> its copy, for remapping references on copy.
struct CloneMap {
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const nlohmann::json& value, ReadContext& ctx)> read;
  std::function<void(const void* src, void* dst, const CloneMap& map)> copy;
  // Numeric access for animation: set for float, int and bool fields (ints
  // round, bools read true from 0.5 up), and for Color fields. Empty otherwise.
  std::function<float(const void* self)> getFloat;
  std::function<void(void* self, float value)> setFloat;
  std::function<Color(const void* self)> getColor;
  std::function<void(void* self, const Color& value)> setColor;
};

using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

struct MethodInfo {
  std::string name;
  size_t argIndex = 0;  // index into MethodArg of the parameter type; 0 = no parameter
  std::function<void(void* self, const MethodArg& arg)> call;
};

// One entry per component type: its name, factory, fields and methods.
struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, MethodInfo> methods;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::function<bool(const Component*)> isInstance;
  std::function<void*(Component*)> self;  // Component* -> the concrete type's address
  uint8_t moments = 0;
  bool isTransform = false;

  const FieldInfo* FindField(const std::string& n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const MethodInfo* FindMethod(const std::string& n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
  }
};
