#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;  // index into the controller's parameters
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  int destination = -1;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state
  float duration = 0.0f;  // seconds, or a fraction of the source length without fixedDuration
  bool hasFixedDuration = true;
  float offset = 0.0f;               // normalised time the destination starts at
  bool canTransitionToSelf = true;   // any-state transitions only
};

struct StateBehaviourDesc {
  std::string type;
  nlohmann::json fields;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;      // id of "State"
  int fullPathHash = 0;  // id of "Layer.State"
  int tagHash = 0;
  std::shared_ptr<AnimationClip> clip;  // null: an empty state one second long
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying speed, or -1
  std::vector<AnimatorStateTransition> transitions;
  std::vector<StateBehaviourDesc> behaviours;

  float length() const { return clip ? clip->length : 1.0f; }
  bool loop() const { return clip && clip->loop; }
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;

  // Index of the state whose full-path or short-name id is hash, or -1.
  int FindState(int hash) const;
};

// The state machines an Animator runs: parameters, layers of states with
// clips, and transitions. Loaded once and shared by every animator using it.
//
// Document ("Animations/Cat.controller" is the file Animations/Cat.controller.json):
//   {"parameters": [{"name": "Walk", "type": "Trigger"},
//                   {"name": "Speed", "type": "Float", "default": 1},
//                   {"name": "Grounded", "type": "Bool", "default": true},
//                   {"name": "RandomInt", "type": "Int", "default": 0}],
//    "clips": {"Walk": { clip document, see AnimationClip }},
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle",
//                            "clip": "Walk" (a name in "clips") | {"asset": "Animations/Idle.anim"} | absent,
//                            "speed": 1, "speedParameter": "Speed", "tag": "Calm",
//                            "behaviours": [{"type": "RegisteredBehaviour", "someField": 3}],
//                            "transitions": [transition, ...]}],
//                "anyState": [transition, ...]}]}
//   transition: {"to": "Walk",
//                "conditions": [{"parameter": "Walk", "mode": "If"},
//                               {"parameter": "Speed", "mode": "Greater", "threshold": 0.5}],
//                "hasExitTime": false, "exitTime": 1, "duration": 0.25, "fixedDuration": true,
//                "offset": 0, "canTransitionToSelf": true}
// Condition modes: If / IfNot (bool or trigger), Greater / Less (float or int),
// Equals / NotEqual (int). A transition fires when all its conditions hold and,
// with hasExitTime, the source reached exitTime. A transition with neither is
// refused. The first layer's weight is always 1.
class AnimatorController : public Asset {
 public:
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>> clips;

  // Index of the parameter whose id is hash, or -1.
  int FindParameter(int hash) const;

  // Throws DocumentError naming file and place on any content error.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& file);
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file);
  // The asset loader.
  static std::shared_ptr<Asset> Load(const std::string& text, const std::string& file);
};
