#pragma once

class RenderTexture;

// A post-process on a camera: after the camera has drawn, each effect its
// camera holds gets what was drawn (source) and where the result must go
// (destination; null is the camera's final target, the screen when the
// camera has no target texture). Effects add themselves to their camera
// while enabled (Camera::AddImageEffect).
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};
