#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"

enum class ShaderPropertyType { Float, Int, Vector2, Vector3, Vector4, Matrix, Texture };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type;
  int arraySize = 1;
};

// A GLSL ES 3.00 program kept as one content file "Shaders/<name>.glsl":
// both stages in one text, the vertex stage inside `#ifdef VERTEX`, the
// fragment stage inside `#ifdef FRAGMENT` (the loader puts the #version line
// the define and default highp precision in front). Uniforms are the shader's named properties; they
// are read from the text, so materials can check names without a GL context.
//
// Vertex inputs by location: 0 position (vec3), 1 uv (vec2), 2 colour (vec4),
// 3 normal (vec3), 4 tangent (vec4). Uniforms the renderer fills when
// declared: _ViewProj, _Model (mat4), _MainTex (the drawn texture).
class Shader : public Asset {
 public:
  Shader(std::string name, std::string source);
  ~Shader() override;

  // Loads "Shaders/<name>" from the content; null, with an error naming the
  // shader, when there is none.
  static std::shared_ptr<Shader> Find(const std::string& name);

  const std::string& name() const { return name_; }
  const std::string& source() const { return source_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(const std::string& name) const;
  bool HasProperty(const std::string& name) const { return FindProperty(name) != nullptr; }

  // Compiles and links on first use; false (errors logged once) if it cannot.
  bool Use();
  bool isSupported();
  const std::string& compileLog() const { return log_; }
  int UniformLocation(const std::string& name);  // -1 when not active in the program

 private:
  bool Build();
  void Release();

  std::string name_, source_, log_;
  std::vector<ShaderProperty> properties_;
  std::unordered_map<std::string, int> locations_;
  uint32_t program_ = 0;
  uint32_t generation_ = 0;
  bool failed_ = false;
};
