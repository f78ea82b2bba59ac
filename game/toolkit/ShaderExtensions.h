#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

class ShaderExtensions {
 public:
  // A material on shader that its creator owns: flagged hidden, never saved
  // with content. Null when there is no shader.
  static std::shared_ptr<Material> CreateHiddenMaterial(std::shared_ptr<Shader> shader) {
    if (!shader) return nullptr;
    auto m = std::make_shared<Material>(std::move(shader));
    m->SetHidden(true);
    return m;
  }
};
