#include "engine/render/PointSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Batch2D.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

namespace {
struct GpuPoint {
  PointSprite sprite;
  float image;  // which of the draw's image places (atlas rectangles) it shows
};
static_assert(sizeof(GpuPoint) == 28 && offsetof(GpuPoint, sprite.axis) == 12 && offsetof(GpuPoint, sprite.color) == 20,
              "uploaded as it is");

// Image places one draw can hold: the shader's _Rects.
constexpr int MaxImages = 8;

// Pixels per world unit along the view's x and y rows; false unless the view
// maps the plane affinely (the same scale across a sprite).
bool PixelRows(const Matrix4x4& vp, const GLint (&viewport)[4], float& rowX, float& rowY) {
  if (vp.at(3, 0) != 0.0f || vp.at(3, 1) != 0.0f || vp.at(3, 2) != 0.0f || !(vp.at(3, 3) > 0.0f)) return false;
  const float w = vp.at(3, 3);
  rowX = 0.5f * static_cast<float>(viewport[2]) / w * std::hypot(vp.at(0, 0), vp.at(0, 1));
  rowY = 0.5f * static_cast<float>(viewport[3]) / w * std::hypot(vp.at(1, 0), vp.at(1, 1));
  return std::isfinite(rowX) && std::isfinite(rowY);
}

// The widest point (pixels) a square of this half size can need at any
// rotation: along x or y its half axes reach at most √2 h times the row;
// the shader adds two pixels.
float PointBound(float rowX, float rowY, float maxHalfSize) {
  return 2.0f * std::sqrt(2.0f) * maxHalfSize * std::max(rowX, rowY) + 3.0f;
}

class Queue final : public OutsideDraw {
 public:
  bool Add(RenderContext& ctx, std::span<const PointSprite> sprites, Texture* texture, float maxHalfSize);
  void DrawNow() override;
  void Drop() override;

 private:
  bool Ready();

  uint32_t generation_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;  // bytes
  float maxPointSize_ = 0.0f;
  GLint maxViewport_[2] = {0, 0};
  std::shared_ptr<Shader> shader_;
  bool shaderMissing_ = false;

  // What is queued, and under which state.
  std::vector<GpuPoint> points_;
  Batch2D* batch_ = nullptr;
  Texture* texture_ = nullptr;
  std::array<Rect, MaxImages> images_;  // places in the texture
  int imageCount_ = 0;
  Matrix4x4 viewProj_;
  std::optional<Rect> clip_;
  GLint viewport_[4] = {0, 0, 0, 0};
  float rowX_ = 0.0f, rowY_ = 0.0f;
  float maxHalf_ = 0.0f;
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

bool Queue::Ready() {
  if (!GraphicsDevice::available()) return false;
  if (generation_ != GraphicsDevice::generation()) {
    // A new context: names and limits of the old one mean nothing here.
    generation_ = GraphicsDevice::generation();
    vao_ = vbo_ = 0;
    capacity_ = 0;
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    maxPointSize_ = range[1];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_);
    shaderMissing_ = false;
    points_.clear();
    batch_ = nullptr;
  }
  if (!shader_ && !shaderMissing_) {
    shader_ = Shader::Find("Particle");
    shaderMissing_ = !shader_;
  }
  return shader_ && shader_->isSupported();
}

bool Queue::Add(RenderContext& ctx, std::span<const PointSprite> sprites, Texture* texture, float maxHalfSize) {
  if (!Ready() || !(maxHalfSize >= 0.0f)) return false;
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  float rowX = 0, rowY = 0;
  if (!PixelRows(ctx.viewProj, vp, rowX, rowY)) return false;
  const float bound = PointBound(rowX, rowY, maxHalfSize);
  if (!(bound <= maxPointSize_)) return false;
  const int margin = static_cast<int>(std::ceil(bound * 0.5f)) + 1;
  if (vp[2] + 2 * margin > maxViewport_[0] || vp[3] + 2 * margin > maxViewport_[1]) return false;
  if (sprites.empty()) return true;

  Batch2D& batch = ctx.batch;
  if (!texture) texture = Texture2D::whiteTexture().get();
  // Small plain images sample the batch's atlas page, as the batch would
  // draw them, so sprites of different images still share a draw.
  Texture* drawWith = texture;
  Rect map(0, 0, 1, 1);
  if (TextureAtlas::Qualifies(texture) &&
      batch.atlas().Place(static_cast<Texture2D&>(*texture), map, [&batch] { batch.Flush(); }))
    drawWith = &batch.atlas().page();
  else
    map = Rect(0, 0, 1, 1);

  int image = static_cast<int>(std::find(images_.begin(), images_.begin() + imageCount_, map) - images_.begin());
  const bool same = !points_.empty() && batch_ == &batch && batch.pendingOutside() == this && texture_ == drawWith &&
                    (image < imageCount_ || imageCount_ < MaxImages) && viewProj_.m == ctx.viewProj.m &&
                    clip_ == batch.clipRect() && std::equal(vp, vp + 4, viewport_);
  if (!same) {
    // What another batch holds goes out there first (a batch that goes away drops it).
    if (!points_.empty() && batch_ && batch_ != &batch) batch_->Flush();
    batch.Flush();  // what is queued here, points or triangles, goes first
    points_.clear();
    batch_ = &batch;
    texture_ = drawWith;
    imageCount_ = 0;
    image = 0;
    viewProj_ = ctx.viewProj;
    clip_ = batch.clipRect();
    std::copy(vp, vp + 4, viewport_);
    rowX_ = rowX;
    rowY_ = rowY;
    maxHalf_ = 0.0f;
    batch.SetPendingOutside(this);
  }
  maxHalf_ = std::max(maxHalf_, maxHalfSize);
  if (image == imageCount_) images_[imageCount_++] = map;
  const size_t base = points_.size();
  points_.resize(base + sprites.size());
  GpuPoint* out = points_.data() + base;
  for (const PointSprite& p : sprites) *out++ = {p, static_cast<float>(image)};
  return true;
}

void Queue::DrawNow() {
  if (points_.empty() || !Ready()) {
    points_.clear();
    return;
  }
  Shader& s = *shader_;
  s.Use();
  const GLint* vp = viewport_;
  // Points are dropped whole when their centre leaves the clip volume:
  // widen the viewport by the largest point's half, scale positions back to
  // the same pixels, and cut to the real view per pixel (below).
  const int margin = static_cast<int>(std::ceil(PointBound(rowX_, rowY_, maxHalf_) * 0.5f)) + 1;
  glViewport(vp[0] - margin, vp[1] - margin, vp[2] + 2 * margin, vp[3] + 2 * margin);
  const Batch2D::PixelBox cut = Batch2D::PixelBox{vp[0], vp[1], vp[0] + vp[2], vp[1] + vp[3]}.Within(clip_);
  // Cut to the view (and the batch's clip) per pixel: the widened viewport
  // no longer does it, and scissoring cuts a row short of the viewport on
  // some rasterisers.
  glDisable(GL_SCISSOR_TEST);
  if (int loc = s.UniformLocation("_Cut"); loc >= 0)
    glUniform4f(loc, static_cast<float>(cut.x0), static_cast<float>(cut.y0), static_cast<float>(cut.x1),
                static_cast<float>(cut.y1));
  if (int loc = s.UniformLocation("_ViewProj"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, viewProj_.data());
  if (int loc = s.UniformLocation("_ClipToPixels"); loc >= 0)
    glUniform2f(loc, 0.5f * static_cast<float>(vp[2]), 0.5f * static_cast<float>(vp[3]));
  if (int loc = s.UniformLocation("_PixelOrigin"); loc >= 0)
    glUniform2f(loc, static_cast<float>(vp[0]), static_cast<float>(vp[1]));
  if (int loc = s.UniformLocation("_Rects"); loc >= 0) {
    float rects[MaxImages * 4];
    for (int i = 0; i < imageCount_; ++i) {
      const Rect& r = images_[static_cast<size_t>(i)];
      rects[4 * i] = r.x;
      rects[4 * i + 1] = r.y;
      rects[4 * i + 2] = r.width;
      rects[4 * i + 3] = r.height;
    }
    glUniform4fv(loc, imageCount_, rects);
  }
  if (int loc = s.UniformLocation("_ClipScale"); loc >= 0)
    glUniform2f(loc, static_cast<float>(vp[2]) / static_cast<float>(vp[2] + 2 * margin),
                static_cast<float>(vp[3]) / static_cast<float>(vp[3] + 2 * margin));
  texture_->Bind(0);
  if (int loc = s.UniformLocation("_MainTex"); loc >= 0) glUniform1i(loc, 0);

  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(GpuPoint);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuPoint, sprite.position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuPoint, sprite.axis)));
    glEnableVertexAttribArray(2);
    // Whole numbers 0..255: the shader packs them exactly into its varyings.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuPoint, sprite.color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuPoint, image)));
  } else {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  const size_t bytes = points_.size() * sizeof(GpuPoint);
  if (bytes > capacity_) {
    // Sized for the most seen, then written in place.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), points_.data());

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points_.size()));
  GraphicsDevice::CountDraw(0);
  GraphicsDevice::stats().points += static_cast<int>(points_.size());

  glBindVertexArray(0);
  glViewport(vp[0], vp[1], vp[2], vp[3]);
  points_.clear();
}

void Queue::Drop() {
  points_.clear();
  batch_ = nullptr;
  texture_ = nullptr;
}
}  // namespace

bool PointSprites::Queue(RenderContext& ctx, std::span<const PointSprite> sprites, Texture* texture,
                         float maxHalfSize) {
  return TheQueue().Add(ctx, sprites, texture, maxHalfSize);
}
