/*
 * Stores named values for a shader and uploads them as uniforms when Apply runs. Values enter
 * through Set, which accepts only names the shader declares, and SetShader drops those the new
 * shader lacks. FromFile builds a material from JSON through the same Set, so files and code
 * follow one rule. A bad property costs only itself, while a bad file or shader gives null.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

// The copy gets a fresh Asset base instead of the original's. Its value map is its own, but shader
// and textures are shared pointers, so both materials use the same objects.
Material::Material(const Material& o)
    : Asset(), shader_(o.shader_), values_(o.values_), name_(o.name_), renderQueue_(o.renderQueue_), hidden_(o.hidden_) {}

// The new shader goes in first because the loop below tests each name against it.
void Material::SetShader(std::shared_ptr<Shader> shader) {
  shader_ = std::move(shader);
  for (auto it = values_.begin(); it != values_.end();)
    it = HasProperty(it->first) ? std::next(it) : values_.erase(it);
}

void Material::Set(const std::string& name, Value v) {
  if (!HasProperty(name)) {
    static std::set<std::string> reported;
    std::string shaderName = shader_ ? shader_->name() : std::string("(none)");
    // Reported once per shader and property for the whole run, so a Set repeated every frame does
    // not flood the log. The material is not part of the key: a second one with the same mistake
    // stays silent. The newline keeps the two names apart.
    if (reported.insert(shaderName + "\n" + name).second)
      Log::Error("Material '" + name_ + "': shader '" + shaderName + "' has no property '" + name + "'");
    return;
  }
  values_[name] = std::move(v);
}

float Material::GetFloat(const std::string& n) const {
  auto it = values_.find(n);
  if (it == values_.end()) return 0.0f;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  // A whole number in a file is stored as int, so "1" must still read back as 1.0 here.
  if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return 0.0f;
}
int Material::GetInt(const std::string& n) const {
  auto it = values_.find(n);
  if (it == values_.end()) return 0;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  // The fraction is cut off, not rounded: 2.9 reads as 2.
  if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
  return 0;
}
Vector4 Material::GetVector(const std::string& n) const {
  auto it = values_.find(n);
  if (it == values_.end()) return {};
  if (auto* v = std::get_if<Vector4>(&it->second)) return *v;
  return {};
}
Color Material::GetColor(const std::string& n) const {
  Vector4 v = GetVector(n);
  return {v.x, v.y, v.z, v.w};
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
  auto it = values_.find(n);
  if (it == values_.end()) return nullptr;
  if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  return nullptr;
}

// Sets every stored value on the shader, giving textures consecutive units from unit upwards:
// starting at 1, two textures take 1 and 2. A caller can so keep lower units for itself, as Blit
// does with 0. False means the shader could not be used and no uniform was set.
bool Material::Apply(int unit) const {
  // Use must come first, since glUniform calls write to the current program.
  if (!shader_ || !shader_->Use()) return false;
  for (const auto& [name, value] : values_) {
    int loc = shader_->UniformLocation(name);
    if (loc < 0) continue;  // declared but optimised away
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>) {
            glUniform1f(loc, v);
          } else if constexpr (std::is_same_v<V, int>) {
            glUniform1i(loc, v);
          } else if constexpr (std::is_same_v<V, Vector4>) {
            glUniform4f(loc, v.x, v.y, v.z, v.w);
          } else if constexpr (std::is_same_v<V, Matrix4x4>) {
            glUniformMatrix4fv(loc, 1, GL_FALSE, v.data());
          } else {
            // A null texture draws as white, which leaves a multiplied colour unchanged, instead
            // of sampling whatever the unit held before.
            Texture* t = v ? v.get() : Texture2D::whiteTexture().get();
            t->Bind(unit);
            glUniform1i(loc, unit);
            ++unit;
          }
        },
        value);
  }
  return true;
}

namespace {
// Turns one JSON value into a material value and throws on anything it does not know; FromFile
// catches that per property. There is no form for a matrix, so matrices can only be set from code.
Material::Value ReadValue(const nlohmann::json& j, const std::string& address) {
  // Integers are tested first because is_number is true for them as well.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_array() && j.size() >= 2 && j.size() <= 4) {
    float f[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) throw std::runtime_error("expected numbers, got " + j.dump());
      f[i] = j[i].get<float>();
    }
    // Three numbers are a colour and become opaque: [1, 0.5, 0] gives (1, 0.5, 0, 1). Two numbers
    // leave z and w at zero.
    if (j.size() == 3) f[3] = 1.0f;  // [r, g, b]
    return Vector4{f[0], f[1], f[2], f[3]};
  }
  if (j.is_object() && j.contains("asset") && j["asset"].is_string()) {
    auto t = Engine::Current().assets().Load<Texture2D>(j["asset"].get<std::string>());
    if (!t) throw std::runtime_error("texture " + j["asset"].dump() + " cannot be loaded");
    return std::shared_ptr<Texture>(t);
  }
  throw std::runtime_error("unsupported value " + j.dump() + " in " + address);
}
}  // namespace

std::shared_ptr<Material> Material::FromFile(const std::filesystem::path& file, const std::string& address) {
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value, which is no object
  // and so ends in the error below.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string()) {
    Log::Error(address + ".mat: expected {\"shader\": name, \"properties\": {...}}");
    return nullptr;
  }
  auto shader = Shader::Find(j["shader"].get<std::string>());
  if (!shader) return nullptr;
  auto m = std::make_shared<Material>(shader);
  // Named before the properties are read, so that errors logged by Set can name the material.
  m->SetName(address);
  if (j.contains("renderQueue") && j["renderQueue"].is_number_integer()) m->SetRenderQueue(j["renderQueue"].get<int>());
  if (j.contains("properties") && j["properties"].is_object()) {
    for (auto it = j["properties"].begin(); it != j["properties"].end(); ++it) {
      try {
        // An unknown name is logged inside Set and does not throw; only values that cannot be read
        // reach the catch, and the loop then goes on.
        m->Set(it.key(), ReadValue(it.value(), address));
      } catch (const std::exception& e) {
        Log::Error(address + ".mat: property '" + it.key() + "': " + e.what());
      }
    }
  }
  return m;
}
