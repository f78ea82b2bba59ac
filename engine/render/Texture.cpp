/*
 * Ties each texture to an OpenGL name that is made on first use and counts only within the context
 * generation that made it. Bind and nativeHandle run the subclass's Upload when the content is
 * dirty or the name is stale. Filter and wrap changes wait behind a flag until the texture is next
 * bound for sampling or upload.
 */
#include "engine/render/Texture.h"

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

namespace {
uint64_t g_nextUid = 1;
}

Texture::Texture() : uid_(g_nextUid++) {}
Texture::~Texture() { ReleaseName(); }

bool Texture::HasName() const { return name_ != 0 && generation_ == GraphicsDevice::generation(); }

void Texture::SetFilterMode(FilterMode m) {
  filterMode_ = m;
  samplingDirty_ = true;
}
void Texture::SetWrapMode(TextureWrapMode m) {
  wrapMode_ = m;
  samplingDirty_ = true;
}

void Texture::EnsureName() {
  if (!HasName()) {
    GLuint n = 0;
    glGenTextures(1, &n);
    name_ = n;
    generation_ = GraphicsDevice::generation();
    // A fresh name has neither parameters nor storage, so both must be sent again.
    samplingDirty_ = true;
    dirty_ = true;
  }
  glBindTexture(GL_TEXTURE_2D, name_);
  ApplySampling();
}

// glTexParameteri acts on the bound texture, so the caller binds this one first.
void Texture::ApplySampling() {
  if (!samplingDirty_) return;
  samplingDirty_ = false;
  GLint filter = filterMode_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint wrap = wrapMode_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture::ReleaseName() {
  // A name from an earlier generation went with its context, and its number may now belong to
  // another texture.
  if (name_ != 0 && generation_ == GraphicsDevice::generation() && GraphicsDevice::available()) {
    GLuint n = name_;
    glDeleteTextures(1, &n);
  }
  name_ = 0;
}

bool Texture::Bind(int unit) {
  if (!GraphicsDevice::available()) return false;
  glActiveTexture(GL_TEXTURE0 + unit);
  if (NeedsUpload()) {
    Upload();
    // Cleared after Upload, because EnsureName sets the flag when it makes a name.
    dirty_ = false;
  } else {
    glBindTexture(GL_TEXTURE_2D, name_);
    ApplySampling();
  }
  ++GraphicsDevice::stats().textureBinds;
  return true;
}

uint32_t Texture::nativeHandle() {
  if (!GraphicsDevice::available()) return 0;
  if (NeedsUpload()) {
    Upload();
    dirty_ = false;
  }
  return name_;
}
