#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

// One image of its object's camera, read into a new texture.
class CameraCapture : public Behaviour {
 public:
  // Renders the camera once into a width x height target with a depth
  // buffer of `depth` bits and returns its pixels as a texture of `format`
  // (with mip levels when mipmap). Textures here hold plain 8-bit values,
  // so `linear` changes nothing. Null without a camera or a renderer. The
  // camera's own target is cleared afterwards; the render target is freed
  // on return.
  std::shared_ptr<Texture2D> CaptureToTexture(int width, int height, int depth, bool linear, bool mipmap,
                                              TextureFormat format);

  void Awake() override { camera_ = GetComponent<Camera>(); }

 private:
  Ref<Camera> camera_;
};
