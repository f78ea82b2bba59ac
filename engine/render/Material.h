#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

// A shader and values for its named properties. Setting a property the
// shader does not declare is an error that names both (logged once), and the
// value is not kept. Content materials are "Materials/<name>.mat" JSON:
//   {"shader": "Sprite", "properties": {"_Color": [1, 0, 0, 1], "_MainTex": {"asset": "Tex/a"}}}
class Material : public Asset {
 public:
  using Value = std::variant<float, int, Vector4, Matrix4x4, std::shared_ptr<Texture>>;

  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& other);  // a copy with the same shader and values

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);  // keeps the values the new shader declares
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Lower draws first; below 2500 is opaque geometry drawn before the sorted 2D queue.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q) { renderQueue_ = q; }
  // Owned by its creator, never written to content (tool and effect materials).
  bool hidden() const { return hidden_; }
  void SetHidden(bool h) { hidden_ = h; }

  bool HasProperty(const std::string& name) const { return shader_ && shader_->HasProperty(name); }
  void SetFloat(const std::string& name, float v) { Set(name, v); }
  void SetInt(const std::string& name, int v) { Set(name, v); }
  void SetVector(const std::string& name, Vector4 v) { Set(name, v); }
  void SetColor(const std::string& name, Color c) { Set(name, Vector4{c.r, c.g, c.b, c.a}); }
  void SetMatrix(const std::string& name, const Matrix4x4& m) { Set(name, m); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { Set(name, std::move(t)); }
  float GetFloat(const std::string& name) const;
  int GetInt(const std::string& name) const;
  Vector4 GetVector(const std::string& name) const;
  Color GetColor(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;

  // "_Color" and "_MainTex".
  Color color() const { return HasValue("_Color") ? GetColor("_Color") : Color::white(); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  bool HasValue(const std::string& name) const { return values_.count(name) != 0; }

  // Binds the shader and uploads every value; textures take units from
  // firstTextureUnit on. False when the shader cannot be used.
  bool Apply(int firstTextureUnit = 0) const;

  static std::shared_ptr<Material> FromFile(const std::filesystem::path& file, const std::string& address);

 private:
  void Set(const std::string& name, Value v);

  std::shared_ptr<Shader> shader_;
  std::map<std::string, Value> values_;
  std::string name_;
  int renderQueue_ = 3000;
  bool hidden_ = false;
};
