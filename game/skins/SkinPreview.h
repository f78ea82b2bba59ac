#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

class RenderTexture;

// Shows what a camera sees in a UI image: it makes a render target of `size`
// pixels, points the camera at it and the image at the target. The skin list
// uses it to draw the vehicle preview above its card, which a world-space
// vehicle could not be, since canvases draw after cameras.
//
// The preview stands still, so the camera draws only after a change and the
// target keeps the image in between. The last finished image is also kept for
// the run under the key it was shown with (the skin), so a preview shown again
// with that key (the dialog opened again) draws nothing.
class SkinPreview : public Behaviour {
 public:
  Ref<Camera> previewCamera;
  Ref<RawImage> image;
  Vector2 size{512.0f, 512.0f};

  RenderTexture* target() const { return target_.get(); }
  // Draws in this frame and the next, so that what the next frame's Start
  // pass does to objects made now is drawn too.
  void Redraw();
  // What the camera sees is `key`'s: the kept image if it is key's, else a
  // new target drawn as above.
  void Show(const std::string& key);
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
  void UseTarget(std::shared_ptr<RenderTexture> target);
  void NewTarget();

  std::shared_ptr<RenderTexture> target_;
  std::string key_;
  long long redrawUntil_ = -1;  // frame count
  bool drew_ = false;           // the camera drew since the last change
};
