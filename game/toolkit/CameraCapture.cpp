/*
 * Points the camera at a temporary render target, renders once, and copies the pixels into a new
 * texture. The steps must stay in this order, since the pixels exist only after Render.
 */
#include "game/toolkit/CameraCapture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

std::shared_ptr<Texture2D> CameraCapture::CaptureToTexture(int width, int height, int depth, bool /*linear*/,
                                                           bool mipmap, TextureFormat format) {
  Camera* cam = camera_.Get();
  if (!cam || !RenderSystem::Current()) {
    Log::Error("CameraCapture on '" + gameObject()->path() + "': no camera or no renderer to capture with");
    return nullptr;
  }
  auto target = std::make_shared<RenderTexture>(width, height, depth);
  cam->targetTexture = target;
  cam->Render();
  // The size comes from the target, not the arguments, so it matches what ReadPixels is checked
  // against.
  auto texture = std::make_shared<Texture2D>(target->width(), target->height(), format, mipmap);
  const std::vector<Color32> pixels = target->ReadPixels();
  // Pixels are copied only when there is exactly one for each texel.
  if (pixels.size() == static_cast<size_t>(target->width()) * target->height()) texture->SetPixels32(pixels);
  texture->Apply();
  cam->targetTexture = nullptr;
  return texture;
}
