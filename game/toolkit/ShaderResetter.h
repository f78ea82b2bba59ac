#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

// A shader name and the renderers and UI images that should draw with it.
struct ResetTarget {
  std::string shaderName;
  std::vector<Ref<Renderer>> renderers;
  std::vector<Ref<Image>> images;
  template <class F>
  static void Fields(F& f) {
    f.Add("shaderName", &ResetTarget::shaderName);
    f.Add("renderers", &ResetTarget::renderers);
    f.Add("images", &ResetTarget::images);
  }
};

// Puts shaders back onto materials by name (materials that came with
// content loaded apart from their shaders). Runs once at creation, unless
// already done, and then removes itself; its object stays.
class ShaderResetter : public Behaviour {
 public:
  std::vector<ResetTarget> resetTargets;
  bool reseted = false;

  // Each target in order; a shader that does not exist is logged and skipped.
  void Reset();

  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("resetTargets", &ShaderResetter::resetTargets);
    f.Add("reseted", &ShaderResetter::reseted);
  }
};
