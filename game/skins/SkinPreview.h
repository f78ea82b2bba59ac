#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

class RenderTexture;

// Shows what a camera sees in a UI image: at creation it makes a render
// target of `size` pixels, points the camera at it and the image at the
// target. The skin list uses it to draw the vehicle preview above its card,
// which a world-space vehicle could not be, since canvases draw after cameras.
class SkinPreview : public Behaviour {
 public:
  Ref<Camera> previewCamera;
  Ref<RawImage> image;
  Vector2 size{512.0f, 512.0f};

  RenderTexture* target() const { return target_.get(); }
  // The camera draws only after a change (the preview stands still): in
  // this frame and the next, so that what the next frame's Start passes do
  // to objects made now is drawn too.
  void Redraw();
  bool drawing() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("previewCamera", &SkinPreview::previewCamera);
    f.Add("image", &SkinPreview::image);
    f.Add("size", &SkinPreview::size);
  }

 private:
  std::shared_ptr<RenderTexture> target_;
  long long redrawUntil_ = 0;  // frame count
};
