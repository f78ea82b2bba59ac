/*
 * Keeps a texture, the framebuffer around it and an optional depth renderbuffer in step.
 * Construction and Resize only record a size; BindAsTarget builds the framebuffer on first use,
 * and again after a resize or a new device generation. ReadPixels goes through the same bind, so
 * it can be the call that creates the target. Released temporaries wait in one static pool until
 * GetTemporary takes them out again.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : depthBits_(depthBits), format_(format) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

RenderTexture::~RenderTexture() { ReleaseTarget(); }

void RenderTexture::ReleaseTarget() {
  // GL names belong to the device generation that made them. After a change the same number could
  // name another object, so the names are then only forgotten, not deleted.
  if (fbo_ && fboGeneration_ == GraphicsDevice::generation() && GraphicsDevice::available()) {
    GLuint f = fbo_, r = depthRb_;
    glDeleteFramebuffers(1, &f);
    if (r) glDeleteRenderbuffers(1, &r);
  }
  fbo_ = depthRb_ = 0;
}

void RenderTexture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  ReleaseTarget();
  MarkDirty();
}

// Passing nullptr allocates storage without filling it, so the pixels are undefined until
// something is drawn or cleared.
void RenderTexture::Upload() {
  EnsureName();
  if (format_ == RenderTextureFormat::R8)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

bool RenderTexture::BindAsTarget() {
  if (!GraphicsDevice::available()) return false;
  if (!fbo_ || fboGeneration_ != GraphicsDevice::generation() || NeedsUpload()) {
    fbo_ = depthRb_ = 0;
    // The upload works on the bound 2D texture, so the caller's binding is saved here and put back
    // afterwards.
    GLint prev = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
    if (NeedsUpload()) {
      Upload();
      dirty_ = false;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    fbo_ = f;
    fboGeneration_ = GraphicsDevice::generation();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
    if (depthBits_ > 0) {
      GLuint r = 0;
      glGenRenderbuffers(1, &r);
      depthRb_ = r;
      glBindRenderbuffer(GL_RENDERBUFFER, r);
      // A depth of 1 to 16 gets a 16-bit buffer, anything above gets 24 bits.
      glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width_,
                            height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, r);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("render texture " + std::to_string(width_) + "x" + std::to_string(height_) + " is incomplete");
      return false;
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  }
  return true;
}

std::vector<Color32> RenderTexture::ReadPixels() {
  std::vector<Color32> out;
  GLint prev = 0;
  if (!GraphicsDevice::available()) return out;
  // BindAsTarget replaces the current framebuffer, so the caller's is noted first and bound again
  // after the read.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
  if (!BindAsTarget()) return out;
  out.resize(static_cast<size_t>(width_) * height_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
  return out;
}

namespace {
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
  static std::vector<std::shared_ptr<RenderTexture>> pool;
  return pool;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
  auto& pool = Pool();
  for (auto it = pool.begin(); it != pool.end(); ++it)
    if ((*it)->width() == width && (*it)->height() == height && (*it)->depth() == depthBits &&
        (*it)->format() == format) {
      auto rt = *it;
      // Leaving the pool keeps two callers from sharing one target. Nothing clears the old pixels,
      // so the caller must clear or draw over them.
      pool.erase(it);
      return rt;
    }
  return std::make_shared<RenderTexture>(width, height, depthBits, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
  if (!rt) return;
  auto& pool = Pool();
  // Releasing the same target twice adds it once; two entries would let two later requests receive
  // the same target.
  if (std::find(pool.begin(), pool.end(), rt) == pool.end()) pool.push_back(rt);
  // A few targets are enough to reuse; more would pin memory.
  if (pool.size() > 8) pool.erase(pool.begin());
}
