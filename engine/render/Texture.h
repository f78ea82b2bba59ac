#pragma once
#include <cstdint>

#include "engine/assets/Asset.h"

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Clamp = 0, Repeat = 1 };

// Anything a shader can sample: an image (Texture2D) or a render target
// (RenderTexture). GL names are made on first use, so textures can be built
// and edited without a GL context (tests, loading before the window).
class Texture : public Asset {
 public:
  ~Texture() override;
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m);
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m);

  // Binds to a texture unit, uploading first if needed. False without a context.
  bool Bind(int unit);
  // The GL name (0 when none yet); made and filled on demand.
  uint32_t nativeHandle();
  // Identity for caches (never reused) and a count of content changes.
  uint64_t uid() const { return uid_; }
  uint32_t version() const { return version_; }

 protected:
  Texture();
  // Makes the GL name current on GL_TEXTURE_2D and fills it.
  virtual void Upload() = 0;
  bool NeedsUpload() const { return dirty_ || !HasName(); }
  void MarkDirty() {
    dirty_ = true;
    ++version_;
  }
  bool HasName() const;
  // Creates (or reuses) the GL name and binds it; applies sampling state.
  void EnsureName();
  void ApplySampling();
  void ReleaseName();

  int width_ = 0, height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
  uint32_t name_ = 0;
  uint32_t generation_ = 0;
  bool dirty_ = true;
  uint64_t uid_;
  uint32_t version_ = 1;
  bool samplingDirty_ = true;
};
