#include "engine/render/Batch2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {
constexpr size_t MaxBatchVertices = 1 << 16;  // per draw; keeps one upload small
}

Batch2D::Batch2D() = default;
Batch2D::~Batch2D() { ReleaseDevice(); }

void Batch2D::ReleaseDevice() {
  if (vao_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::available()) {
    GLuint a = vao_, b[2] = {vbo_, ibo_};
    glDeleteVertexArrays(1, &a);
    glDeleteBuffers(2, b);
  }
  vao_ = vbo_ = ibo_ = 0;
  vertices_.clear();
  indices_.clear();
  opaqueIndices_.clear();
  opaquePlainIndices_.clear();
  runs_.clear();
  texture_ = nullptr;
  material_ = nullptr;
  atlas_.Clear();
}

void Batch2D::SetDefaultShader(std::shared_ptr<Shader> shader) {
  Flush();
  defaultShader_ = std::move(shader);
  plainShader_ = defaultShader_
                     ? std::make_shared<Shader>(defaultShader_->name(), "#define PLAIN_COLOR 1\n" + defaultShader_->source())
                     : nullptr;
}

Matrix4x4 Batch2D::PixelProjection(float width, float height) {
  return Matrix4x4::Ortho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
}

void Batch2D::SetViewProjection(const Matrix4x4& vp) {
  if (vp.m == viewProj_.m) return;
  Flush();
  viewProj_ = vp;
}

void Batch2D::SetClipRect(std::optional<Rect> clip) {
  if (clip.has_value() == clip_.has_value() && (!clip || *clip == *clip_)) return;
  Flush();
  clip_ = clip;
}

Rect Batch2D::Prepare(Texture* texture, Material* material, size_t count, bool uvInUnitSquare) {
  if (replacement_) material = replacement_;
  if (!texture) texture = Texture2D::whiteTexture().get();
  Texture* drawWith = texture;
  Rect remap(0, 0, 1, 1);
  if (atlasEnabled_ && !material && uvInUnitSquare && TextureAtlas::Qualifies(texture)) {
    if (atlas_.Place(static_cast<Texture2D&>(*texture), remap, [this] { Flush(); }))
      drawWith = &atlas_.page();
    else
      remap = Rect(0, 0, 1, 1);
  }
  if (drawWith != texture_ || material != material_ || vertices_.size() + count > MaxBatchVertices) Flush();
  texture_ = drawWith;
  material_ = material;
  return remap;
}

namespace {
bool InUnit(float v) { return v >= -1e-6f && v <= 1.0f + 1e-6f; }
Vector2 Remap(const Rect& r, float u, float v) { return {r.x + u * r.width, r.y + v * r.height}; }
// Depth steps: 2^19 a frame, each 16 steps of a 24-bit buffer apart.
constexpr uint32_t DepthSteps = 1u << 19;
// Plain-colour calls covering at least this share of the view skip the
// texture read (at 1080 x 1920 some 32,000 pixels); smaller ones stay with
// the textured draw, so they cost no draw of their own.
constexpr float PlainCallShare = 1.0f / 64.0f;
}  // namespace

// Wholly beyond one side of the view (clip space, with a small margin
// towards keeping): no pixel would come of it. Inside the near and far
// planes: depth ordering may replace its depth.
template <class Points>
Batch2D::Extent Batch2D::Measure(const Points& points) const {
  const Matrix4x4& m = viewProj_;
  Extent e;
  unsigned all = 0xF;
  bool front = true;
  for (const Vector3& p : points) {
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    if (!(w > 0.0f)) front = false;  // behind or at the eye: leave it to the GPU's clipping
    if (!(z >= -w && z <= w)) e.depthInside = false;
    const float edge = w * 1.001f;
    all &= (x < -edge ? 1u : 0u) | (x > edge ? 2u : 0u) | (y < -edge ? 4u : 0u) | (y > edge ? 8u : 0u);
  }
  e.outside = cullingEnabled_ && front && all != 0;
  return e;
}

void Batch2D::Skip(Texture* texture, Material* material, bool uvInUnitSquare) {
  ++GraphicsDevice::stats().culled;
  // The image still takes its place in the atlas, so that what is drawn
  // later lands where it would have.
  if (!texture) texture = Texture2D::whiteTexture().get();
  Rect unused;
  if (atlasEnabled_ && !material && uvInUnitSquare && TextureAtlas::Qualifies(texture))
    atlas_.Place(static_cast<Texture2D&>(*texture), unused, [this] { Flush(); });
}

void Batch2D::SetDepthOrdering(bool on) {
  on = on && depthAllowed_;
  if (on == depthOrdering_) return;
  Flush();
  depthOrdering_ = on;
}

float Batch2D::BeginCall(const Extent& e) {
  callSeeThrough_ = false;
  if (!depthOrdering_) return 0.0f;
  // A draw the near or far plane cuts keeps its own depth: its batch is
  // drawn in plain order.
  const bool painter = !e.depthInside || depthStep_ + 1 >= DepthSteps;
  if (painter != batchPainter_ && (!indices_.empty() || !opaqueIndices_.empty())) Flush();
  batchPainter_ = painter;
  if (painter) return 0.0f;
  ++depthStep_;
  return 1.0f - 2.0f * static_cast<float>(depthStep_) / static_cast<float>(DepthSteps);
}

bool Batch2D::OpaqueTexture(Texture* texture) {
  if (!texture || texture == Texture2D::whiteTexture().get()) return true;
  auto* t = dynamic_cast<Texture2D*>(texture);
  return t && t->IsOpaque();
}

// The share of the view a call's triangles cover (overlaps counted twice);
// all of it under a perspective projection, where it is not worth working out.
float Batch2D::ViewShare(std::span<const Vertex2D> v, std::span<const uint32_t> idx) const {
  const Matrix4x4& m = viewProj_;
  if (m.at(3, 0) != 0.0f || m.at(3, 1) != 0.0f || m.at(3, 2) != 0.0f) return 1.0f;
  double twice = 0.0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector3 &a = v[idx[i]].position, &b = v[idx[i + 1]].position, &c = v[idx[i + 2]].position;
    twice += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  // Clip space spans 2 x 2 over the view.
  const double scale = std::fabs(m.at(0, 0) * m.at(1, 1) - m.at(0, 1) * m.at(1, 0)) / std::fabs(m.at(3, 3));
  return static_cast<float>(twice * 0.5 * scale / 4.0);
}

void Batch2D::Append(std::span<const Vertex2D> v, std::span<const uint32_t> idx, const Rect& map, bool opaque,
                     bool plain, float depth) {
  plain = plain && plainEnabled_ && !material_;
  // A small plain call joins whichever draw is there (the bytes are the same
  // either way), so only large ones can add a draw.
  const bool large = plain && ViewShare(v, idx) >= PlainCallShare;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const auto& x : v) {
    Vector2 t = Remap(map, x.uv.x, x.uv.y);
    vertices_.push_back(
        {x.position.x, x.position.y, x.position.z, t.x, t.y, x.color.r, x.color.g, x.color.b, x.color.a, depth});
  }
  // The opaque pass takes a call's triangles only up to its first see-through
  // one; the rest, opaque or not, stay in order after it, so soft edges and
  // outlines come out as in plain order.
  const bool split = depthOrdering_ && !batchPainter_ && !material_ && opaque;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
    if (!(split && v[a].color.a == 255 && v[b].color.a == 255 && v[c].color.a == 255)) callSeeThrough_ = true;
    if (split && !callSeeThrough_) {
      auto& out = large || (plain && !opaquePlainIndices_.empty()) ? opaquePlainIndices_ : opaqueIndices_;
      out.insert(out.end(), {base + a, base + b, base + c});
      continue;
    }
    const bool plainRun = large || (plain && !runs_.empty() && runs_.back().fill == Fill::Plain);
    const Fill fill = plainRun ? Fill::Plain : Fill::Textured;
    if (runs_.empty() || runs_.back().fill != fill) runs_.push_back({indices_.size(), fill});
    indices_.insert(indices_.end(), {base + a, base + b, base + c});
  }
}

void Batch2D::DrawQuad(const Vector3 (&c)[4], const Rect& uv, Color32 color, Texture* texture, Material* material) {
  const bool unit = InUnit(uv.x) && InUnit(uv.xMax()) && InUnit(uv.y) && InUnit(uv.yMax());
  const Extent e = Measure(c);
  if (e.outside) {
    Skip(texture, material, unit);
    return;
  }
  const float depth = BeginCall(e);
  const Rect map = Prepare(texture, material, 4, unit);
  const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  Vertex2D v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c[i], uvs[i], color};
  static constexpr uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  Append(v, quad, map, OpaqueTexture(texture), !texture || texture == Texture2D::whiteTexture().get(), depth);
}

void Batch2D::DrawRect(const Rect& r, const Rect& uv, Color32 color, Texture* texture, Material* material) {
  const Vector3 c[4] = {{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
  DrawQuad(c, uv, color, texture, material);
}

void Batch2D::DrawTriangles(std::span<const Vertex2D> v, std::span<const uint32_t> idx, Texture* texture,
                            Material* material) {
  if (v.empty() || idx.empty()) return;
  if (v.size() > MaxBatchVertices) {
    Log::Error("Batch2D: " + std::to_string(v.size()) + " vertices in one call is more than a batch holds");
    return;
  }
  for (uint32_t i : idx)
    if (i >= v.size()) {
      // A bad index would read another draw's vertices: drop the whole call.
      Log::Error("Batch2D: index " + std::to_string(i) + " outside " + std::to_string(v.size()) + " vertices");
      return;
    }
  struct Positions {
    std::span<const Vertex2D> v;
    struct It {
      const Vertex2D* p;
      const Vector3& operator*() const { return p->position; }
      It& operator++() {
        ++p;
        return *this;
      }
      bool operator!=(const It& o) const { return p != o.p; }
    };
    It begin() const { return {v.data()}; }
    It end() const { return {v.data() + v.size()}; }
  };
  bool unit = true;
  for (const auto& x : v) unit = unit && InUnit(x.uv.x) && InUnit(x.uv.y);
  const Extent e = Measure(Positions{v});
  if (e.outside) {
    Skip(texture, material, unit);
    return;
  }
  const float depth = BeginCall(e);
  const Rect map = Prepare(texture, material, v.size(), unit);
  Append(v, idx, map, OpaqueTexture(texture), !texture || texture == Texture2D::whiteTexture().get(), depth);
}

bool Batch2D::EnsureBuffers() {
  if (vao_ && generation_ == GraphicsDevice::generation()) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    return true;
  }
  generation_ = GraphicsDevice::generation();
  GLuint a, b[2];
  glGenVertexArrays(1, &a);
  glGenBuffers(2, b);
  vao_ = a;
  vbo_ = b[0];
  ibo_ = b[1];
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, depth)));
  return true;
}

void Batch2D::ClearQueued() {
  vertices_.clear();
  indices_.clear();
  opaqueIndices_.clear();
  opaquePlainIndices_.clear();
  runs_.clear();
}

void Batch2D::SetUniforms(Shader* shader, bool ordered) {
  if (int loc = shader->UniformLocation("_ViewProj"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, viewProj_.data());
  // Batched vertices are in world space already; a mesh shader drawing them needs no model matrix.
  if (int loc = shader->UniformLocation("_Model"); loc >= 0)
    glUniformMatrix4fv(loc, 1, GL_FALSE, Matrix4x4::identity().data());
  if (int loc = shader->UniformLocation("_PainterDepth"); loc >= 0) glUniform1f(loc, ordered ? 1.0f : 0.0f);
  if (int loc = shader->UniformLocation("_MainTex"); loc >= 0) glUniform1i(loc, 0);
}

void Batch2D::Flush() {
  if ((indices_.empty() && opaqueIndices_.empty() && opaquePlainIndices_.empty()) || !GraphicsDevice::available()) {
    ClearQueued();
    return;
  }
  Shader* shader = material_ ? material_->shader().get() : defaultShader_.get();
  bool ok = false;
  if (material_) {
    ok = material_->Apply(1);  // unit 0 is the batch's texture
  } else if (shader) {
    ok = shader->isSupported();
  } else if (!reportedMissingShader_) {
    reportedMissingShader_ = true;
    Log::Error("Batch2D: no default shader (Shaders/Sprite) to draw with");
  }
  if (!ok) {
    ClearQueued();
    return;
  }
  const bool ordered = depthOrdering_ && !batchPainter_ && !material_ && shader->UniformLocation("_PainterDepth") >= 0;
  // Plain-colour triangles use the shader without the texture read when it
  // builds; otherwise the textured one, which samples the white texture.
  Shader* plain = !material_ && plainShader_ && plainShader_->isSupported() ? plainShader_.get() : shader;
  texture_->Bind(0);
  if (clip_) {
    glEnable(GL_SCISSOR_TEST);
    const int x0 = static_cast<int>(std::floor(clip_->x)), y0 = static_cast<int>(std::floor(clip_->y));
    const int x1 = static_cast<int>(std::ceil(clip_->xMax())), y1 = static_cast<int>(std::ceil(clip_->yMax()));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  EnsureBuffers();
  // One index upload: the opaque triangles nearest first (plain, then
  // textured), then the rest in order.
  uploadIndices_.clear();
  uploadIndices_.reserve(opaquePlainIndices_.size() + opaqueIndices_.size() + indices_.size());
  for (const auto* list : {&opaquePlainIndices_, &opaqueIndices_})
    for (size_t t = list->size(); t >= 3; t -= 3)
      uploadIndices_.insert(uploadIndices_.end(), list->begin() + static_cast<std::ptrdiff_t>(t - 3),
                            list->begin() + static_cast<std::ptrdiff_t>(t));
  uploadIndices_.insert(uploadIndices_.end(), indices_.begin(), indices_.end());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadIndices_.size() * sizeof(uint32_t)),
               uploadIndices_.data(), GL_STREAM_DRAW);
  Shader* current = nullptr;
  if (material_) {
    SetUniforms(shader, ordered);  // Apply put its program in use
    current = shader;
  }
  auto draw = [&](Shader* with, size_t first, size_t count) {
    if (with != current) {
      if (!with->Use()) return;
      SetUniforms(with, ordered);
      current = with;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(uint32_t)));
    GraphicsDevice::CountDraw(static_cast<int>(count / 3));
    if (with == plain && plain != shader) GraphicsDevice::stats().plainTriangles += static_cast<int>(count / 3);
  };
  size_t offset = 0;
  if (!opaquePlainIndices_.empty() || !opaqueIndices_.empty()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const auto& [list, with] : {std::pair{&opaquePlainIndices_, plain}, std::pair{&opaqueIndices_, shader}}) {
      if (list->empty()) continue;
      draw(with, offset, list->size());
      GraphicsDevice::stats().opaqueTriangles += static_cast<int>(list->size() / 3);
      offset += list->size();
    }
  }
  if (!indices_.empty()) {
    if (ordered) {
      // Equal passes: a call's soft edges blend over its own opaque inside.
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t r = 0; r < runs_.size(); ++r) {
      const size_t first = runs_[r].first, end = r + 1 < runs_.size() ? runs_[r + 1].first : indices_.size();
      draw(runs_[r].fill == Fill::Textured ? shader : plain, offset + first, end - first);
    }
  }
  ++GraphicsDevice::stats().batches;
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  ClearQueued();
}
