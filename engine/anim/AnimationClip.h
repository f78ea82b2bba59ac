#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/assets/Asset.h"
#include "engine/math/AnimationCurve.h"

// What one curve of a clip drives, relative to the animator's object.
struct CurveBinding {
  enum class Kind {
    LocalPosition,     // axis 0..2
    LocalEulerAngles,  // axis 0..2, degrees
    LocalScale,        // axis 0..2
    Active,            // the object's own active flag
    Enabled,           // a behaviour's enabled flag
    Field,             // a float, int or bool field of a component
    ColorField,        // one channel (axis 0..3 = r, g, b, a) of a Color field
  };
  std::string path;       // child path ("Body/Tail"); empty: the animator's object
  std::string component;  // registered component type name (Enabled, Field, ColorField)
  std::string field;      // field name (Field, ColorField)
  Kind kind = Kind::LocalPosition;
  int axis = 0;

  // Parses the property text of a curve ("localPosition.y", "active", "color.a",
  // "fillAmount", "enabled"). Throws DocumentError (prefixed with where) on
  // an unknown property or a component field that cannot be animated.
  static CurveBinding Parse(const std::string& path, const std::string& component, const std::string& property,
                            const std::string& where);
  // True when values are flags (sampled as on from 0.5 up).
  bool isFlag() const { return kind == Kind::Active || kind == Kind::Enabled; }
  std::string Describe() const;
};

struct AnimationClipCurve {
  CurveBinding binding;
  AnimationCurve curve;
};

// A timed set of curves and events. Loop clips repeat; others hold their
// last pose. Shared (and immutable once loaded) between every animator.
//
// Document (inline in a controller's "clips", or its own file "X.anim.json"):
//   {"length": 1.0,            seconds; default: last key or event time (1 when empty)
//    "loop": true,             default false
//    "curves": [{"path": "Body", "component": "SpriteRenderer", "property": "color.a",
//                "interpolation": "Linear" | "Constant" | "Smooth",
//                "keys": [[0, 1], [0.5, 0]]   or [{"time", "value", "inTangent", "outTangent"}]}],
//    "events": [{"time": 0.5, "function": "OnPlaySE", "string": "Se/step", "int": 0, "float": 0}]}
// Transform properties need no component: "localPosition.x|y|z",
// "localEulerAngles.x|y|z" (alias "localRotation.z"), "localScale.x|y|z",
// and "active" for the object's active flag. Keys of flags default to
// "Constant"; others to "Linear".
class AnimationClip : public Asset {
 public:
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationClipCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time

  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& name,
                                                 const std::string& where);
  // The asset loader: a clip file of its own.
  static std::shared_ptr<Asset> Load(const std::string& text, const std::string& file);
};
