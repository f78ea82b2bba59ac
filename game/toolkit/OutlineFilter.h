#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Vector4.h"

// A glow around the objects of outlineLayer, drawn after its camera: those
// objects are drawn flat into a one-channel mask by a mask camera of its
// own, the mask is blurred vertically and then horizontally, and the halo
// shader lays the blurred mask over the image in `color`, cut out where the
// sharp mask is set by `cutOut` (0: the glow covers the objects too, 1: only
// around them). `width` scales the blur step; the step is `width` pixels
// of a 1920-pixel-high image, so the glow keeps its size at any resolution.
class OutlineFilter : public Behaviour, public ImageEffect {
 public:
  Color color = Color::white();
  float width = 1.0f;
  float cutOut = 0.0f;
  int outlineLayer = 0;  // layer mask

  // The blur step for an image of that many pixels high.
  float BlurOffset(int height) const { return width * static_cast<float>(height) / 1920.0f; }
  // "_Offsets" of the last vertical and horizontal passes.
  Vector4 lastVerticalOffsets() const { return vertical_; }
  Vector4 lastHorizontalOffsets() const { return horizontal_; }
  Camera* maskCamera() const { return maskCamera_.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override;

  template <class F>
  static void Fields(F& f) {
    f.Add("color", &OutlineFilter::color);
    f.Add("width", &OutlineFilter::width);
    f.Add("cutOut", &OutlineFilter::cutOut);
    f.Add("outlineLayer", &OutlineFilter::outlineLayer);
  }

 private:
  Ref<Camera> camera_, maskCamera_;
  std::shared_ptr<Shader> flatColor_;
  std::shared_ptr<Material> blur_, halo_;
  Vector4 vertical_, horizontal_;
  bool added_ = false;
};
