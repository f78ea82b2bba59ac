#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Asset.h"

enum class ParameterType { NONE = 0, BOOL = 1, FLOAT = 2, INT = 3, TRIGGER = 4 };

struct AnimationParameterInfo {
  ParameterType type = ParameterType::NONE;
  int32_t hashName = 0;  // the parameter's id
  std::string name;
};

// The parameters of an animation controller worth saving, as content
// ("Animations/Cat" is the file Animations/Cat.params.json):
//   {"controller": {"asset": "Animations/Cat.controller"},
//    "parameterInfos": [{"type": "FLOAT", "name": "Speed"}, {"type": 1, "name": "Grounded", "hashName": 123}]}
// "type" is a name or its number; "hashName" defaults to the name's id.
class AnimationParameterSet : public Asset {
 public:
  std::shared_ptr<AnimatorController> controller;
  std::vector<AnimationParameterInfo> parameterInfos;

  // The parameters of a controller, each with its type.
  static std::shared_ptr<AnimationParameterSet> FromController(std::shared_ptr<AnimatorController> controller);
  // Throws DocumentError naming the file and the place.
  static std::shared_ptr<AnimationParameterSet> FromJson(const nlohmann::json& doc, const std::string& file);
  static std::shared_ptr<Asset> Load(const std::string& text, const std::string& file);
};
