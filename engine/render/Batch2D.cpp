#include "engine/render/Batch2D.h"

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
  texture_ = nullptr;
  material_ = nullptr;
  atlas_.Clear();
}

void Batch2D::SetDefaultShader(std::shared_ptr<Shader> shader) {
  Flush();
  defaultShader_ = std::move(shader);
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

void Batch2D::Append(std::span<const Vertex2D> v, std::span<const uint32_t> idx, const Rect& map, bool opaque,
                     float depth) {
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
    auto& out = split && !callSeeThrough_ ? opaqueIndices_ : indices_;
    out.push_back(base + a);
    out.push_back(base + b);
    out.push_back(base + c);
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
  Append(v, quad, map, OpaqueTexture(texture), depth);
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
  Append(v, idx, map, OpaqueTexture(texture), depth);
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

void Batch2D::Flush() {
  if ((indices_.empty() && opaqueIndices_.empty()) || !GraphicsDevice::available()) {
    vertices_.clear();
    indices_.clear();
    opaqueIndices_.clear();
    return;
  }
  Shader* shader = material_ ? material_->shader().get() : defaultShader_.get();
  bool ok = false;
  if (material_) {
    ok = material_->Apply(1);  // unit 0 is the batch's texture
  } else if (shader) {
    ok = shader->Use();
  } else if (!reportedMissingShader_) {
    reportedMissingShader_ = true;
    Log::Error("Batch2D: no default shader (Shaders/Sprite) to draw with");
  }
  if (ok) {
    if (int loc = shader->UniformLocation("_ViewProj"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, viewProj_.data());
    // Batched vertices are in world space already; a mesh shader drawing them needs no model matrix.
    if (int loc = shader->UniformLocation("_Model"); loc >= 0)
      glUniformMatrix4fv(loc, 1, GL_FALSE, Matrix4x4::identity().data());
    const int depthLoc = shader->UniformLocation("_PainterDepth");
    const bool ordered = depthOrdering_ && !batchPainter_ && !material_ && depthLoc >= 0;
    if (depthLoc >= 0) glUniform1f(depthLoc, ordered ? 1.0f : 0.0f);
    texture_->Bind(0);
    if (int loc = shader->UniformLocation("_MainTex"); loc >= 0) glUniform1i(loc, 0);
    if (clip_) {
      glEnable(GL_SCISSOR_TEST);
      const int x0 = static_cast<int>(std::floor(clip_->x)), y0 = static_cast<int>(std::floor(clip_->y));
      const int x1 = static_cast<int>(std::ceil(clip_->xMax())), y1 = static_cast<int>(std::ceil(clip_->yMax()));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    EnsureBuffers();
    // One index upload: the opaque triangles nearest first, then the rest in order.
    uploadIndices_.clear();
    uploadIndices_.reserve(opaqueIndices_.size() + indices_.size());
    for (size_t t = opaqueIndices_.size(); t >= 3; t -= 3)
      uploadIndices_.insert(uploadIndices_.end(), opaqueIndices_.begin() + static_cast<std::ptrdiff_t>(t - 3),
                            opaqueIndices_.begin() + static_cast<std::ptrdiff_t>(t));
    uploadIndices_.insert(uploadIndices_.end(), indices_.begin(), indices_.end());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadIndices_.size() * sizeof(uint32_t)),
                 uploadIndices_.data(), GL_STREAM_DRAW);
    const size_t opaqueCount = opaqueIndices_.size();
    if (opaqueCount > 0) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(opaqueCount), GL_UNSIGNED_INT, nullptr);
      GraphicsDevice::CountDraw(static_cast<int>(opaqueCount / 3));
      GraphicsDevice::stats().opaqueTriangles += static_cast<int>(opaqueCount / 3);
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
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(opaqueCount * sizeof(uint32_t)));
      GraphicsDevice::CountDraw(static_cast<int>(indices_.size() / 3));
    }
    ++GraphicsDevice::stats().batches;
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
  }
  vertices_.clear();
  indices_.clear();
  opaqueIndices_.clear();
}
