#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"

class GameObject;
class Scene;

// Builds objects from a scene or template document.
//
//   object: {"name": "Cat", "active": true, "layer": "Default", "tag": "Player",
//            "transform": {"type": "Transform", "position": [0, 1], "rotation": 0},
//            "components": [{"type": "CatBody", "enabled": true, "speed": 2}],
//            "children": [ ... ]}
//   or an embedded template: {"instance": "Ui/Button", "name": ..., "transform": ..., "active": ...}
//   template: one object;  scene: {"objects": [ ... ]}
//
// Objects are made first, fields read second, so references may point
// forward. Errors are DocumentError naming file, object path and field.
class DocumentReader {
 public:
  // Roots are returned detached (not woken); the caller adopts them.
  static std::vector<std::unique_ptr<GameObject>> ReadScene(const nlohmann::json& doc, const std::string& file,
                                                            Scene* holder);
  static std::unique_ptr<GameObject> ReadTemplate(const nlohmann::json& doc, const std::string& file, Scene* holder);
  static nlohmann::json Parse(const std::string& text, const std::string& file);

  // Used by field codecs.
  Object* ResolvePath(const std::string& path, const std::string& componentType) const;
  const std::string& file() const { return file_; }

 private:
  struct Pending {
    GameObject* object;
    const nlohmann::json* json;
  };
  explicit DocumentReader(std::string file, Scene* holder) : file_(std::move(file)), holder_(holder) {}
  std::unique_ptr<GameObject> Build(const nlohmann::json& j, GameObject* parent, const std::string& parentPath);
  void ReadFields(const Pending& p);
  void ReadComponent(Component* c, const nlohmann::json& j, const std::string& path, const std::string& where);
  void Fail(const std::string& path, const std::string& field, const std::string& what) const;

  std::string file_;
  Scene* holder_;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
};
