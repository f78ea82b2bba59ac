#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

// Colour formats of a target: four 8-bit channels, or one (red; sampled as
// (r, 0, 0, 1)) for masks.
enum class RenderTextureFormat { ARGB32 = 0, R8 = 16 };

// An off-screen colour target with an optional depth buffer (0, 16 or 24
// bits). Cameras render into it; shaders sample it like any texture.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture() override;
  int depth() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  // Changes the size; the contents are lost.
  void Resize(int width, int height);

  // Makes this the draw target; false without a context or if incomplete.
  bool BindAsTarget();
  // Pixels of the whole target, bottom row first (empty without a context).
  std::vector<Color32> ReadPixels();
  uint32_t framebuffer() const { return fbo_; }

  // Temporary targets for effects: reuses released ones of the same shape.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

 protected:
  void Upload() override;

 private:
  void ReleaseTarget();
  int depthBits_;
  RenderTextureFormat format_;
  uint32_t fbo_ = 0, depthRb_ = 0, fboGeneration_ = 0;
};
