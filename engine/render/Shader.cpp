/*
 * Turns one GLSL text into a program and answers questions about its uniforms. The constructor
 * scans the text for uniform declarations, which needs no GL context; compiling waits until Use,
 * isSupported or UniformLocation is called. Those three pass through isSupported, which builds at
 * most once per device generation and remembers success or failure. The program id and the cached
 * locations belong together, so Release drops both before a rebuild.
 */
#include "engine/render/Shader.h"

#include <regex>

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

namespace {
ShaderPropertyType TypeOf(const std::string& glslType) {
  if (glslType == "float") return ShaderPropertyType::Float;
  if (glslType == "int" || glslType == "bool") return ShaderPropertyType::Int;
  if (glslType == "vec2") return ShaderPropertyType::Vector2;
  if (glslType == "vec3") return ShaderPropertyType::Vector3;
  if (glslType == "vec4") return ShaderPropertyType::Vector4;
  if (glslType == "mat4") return ShaderPropertyType::Matrix;
  return ShaderPropertyType::Texture;  // sampler2D and friends
}

// Returns 0 on failure and appends the driver's message to log, so the errors of both stages can
// stand together.
GLuint Compile(GLenum stage, const std::string& text, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // GL's length counts the terminating null; the minimum of 1 keeps the buffer non-empty when
    // there is no message.
    std::string info(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, info.data());
    log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + info;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::Shader(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {
  // Captures type, name and optional array size: `uniform highp vec4 _Tint[3];` gives vec4, _Tint
  // and 3.
  static const std::regex uniform(
      R"(uniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
  for (auto it = std::sregex_iterator(source_.begin(), source_.end(), uniform); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    // Both stage blocks may declare the same uniform; the first declaration wins.
    if (FindProperty(m[2].str())) continue;
    properties_.push_back({m[2].str(), TypeOf(m[1].str()), m[3].matched ? std::stoi(m[3].str()) : 1});
  }
}

Shader::~Shader() { Release(); }

void Shader::Release() {
  // An id from an earlier generation is not deleted, because in the present context the same
  // number may belong to another program.
  if (program_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::available())
    glDeleteProgram(program_);
  program_ = 0;
  locations_.clear();
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  if (!Engine::HasCurrent()) return nullptr;
  auto& catalog = Engine::Current().assets();
  if (!catalog.Exists("Shaders/" + name, typeid(Shader))) {
    Log::Error("Shader '" + name + "' not found (no content file Shaders/" + name + ".glsl)");
    return nullptr;
  }
  return catalog.Load<Shader>("Shaders/" + name);
}

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

bool Shader::Build() {
  Release();
  generation_ = GraphicsDevice::generation();
  log_.clear();
  // ES 3.00 guarantees highp in both stages; shared uniforms above the
  // stage blocks need a default precision in the fragment stage too.
  const std::string head = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, head + "#define VERTEX 1\n#line 1\n" + source_, log_);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + "#define FRAGMENT 1\n#line 1\n" + source_, log_);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string info(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(p, len, nullptr, info.data());
    log_ += "link: " + info;
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  return true;
}

bool Shader::isSupported() {
  if (!GraphicsDevice::available()) return false;
  if (program_ && generation_ == GraphicsDevice::generation()) return true;
  // A failure counts only for the generation it happened in, so a new one gets a fresh attempt,
  // and the error is logged once per generation rather than on every call.
  if (failed_ && generation_ == GraphicsDevice::generation()) return false;
  failed_ = !Build();
  if (failed_) Log::Error("Shader '" + name_ + "' does not compile: " + log_);
  return !failed_;
}

bool Shader::Use() {
  if (!isSupported()) return false;
  glUseProgram(program_);
  return true;
}

int Shader::UniformLocation(const std::string& name) {
  if (!isSupported()) return -1;
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name.c_str());
  // A result of -1 is cached as well, so asking for an inactive uniform every frame costs one GL
  // query.
  locations_[name] = loc;
  return loc;
}
