#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/toolkit/AnimationParameterSet.h"

struct LayerInfo {
  int32_t nameHash = 0;  // full-path id of the state
  float time = 0.0f;     // normalised
};

// A saved parameter value: none, or a bool, int or float.
using SavedParameter = std::variant<std::monostate, bool, int, float>;

// Keeps its animator's state across disabling, which otherwise returns an
// animator to its defaults: Save() stores each layer's state and time and,
// with a parameter set, the listed parameters; Restore() (also on every
// enable) plays them again. Before the first save each layer replays its
// current state from the start (id 0 and time 0 are what is stored).
class ResumeAnimationState : public Behaviour {
 public:
  std::shared_ptr<AnimationParameterSet> parameter;

  void Save();
  void Restore();
  // Save() on every such component on target and its active descendants.
  static void SaveAll(GameObject* target);

  const std::vector<LayerInfo>& layerInfo() const { return layerInfo_; }
  // Absent until a save with a parameter set.
  const std::optional<std::vector<SavedParameter>>& parameters() const { return parameters_; }

  void Awake() override;
  void OnEnable() override { Restore(); }

  template <class F>
  static void Fields(F& f) {
    f.Add("parameter", &ResumeAnimationState::parameter);
  }

 private:
  Ref<Animator> animator_;
  std::vector<LayerInfo> layerInfo_;
  std::optional<std::vector<SavedParameter>> parameters_;
};
