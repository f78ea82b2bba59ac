#include "game/toolkit/ShaderResetter.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace {
std::shared_ptr<Shader> FindQuietly(const std::string& name) {
  // Shader::Find reports a missing shader as an error of its own; here a
  // missing one is expected and gets the warning below instead.
  if (name.empty() || !Engine::HasCurrent() ||
      !Engine::Current().assets().Exists("Shaders/" + name, typeid(Shader)))
    return nullptr;
  return Shader::Find(name);
}
}  // namespace

void ShaderResetter::Reset() {
  for (const ResetTarget& target : resetTargets) {
    std::shared_ptr<Shader> shader = FindQuietly(target.shaderName);
    if (!shader) {
      Log::Warning(target.shaderName + " not exists shader.");
      continue;
    }
    for (const auto& r : target.renderers)
      if (Renderer* renderer = r.Get(); renderer && renderer->sharedMaterial())
        renderer->sharedMaterial()->SetShader(shader);
    for (const auto& i : target.images)
      if (Image* image = i.Get(); image && image->material()) image->material()->SetShader(shader);
  }
  reseted = true;
}

void ShaderResetter::Awake() {
  if (!reseted) Reset();
  Object::Destroy(this);
}
