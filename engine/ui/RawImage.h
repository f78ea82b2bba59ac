#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

#include "engine/render/Texture.h"

// A texture drawn over the rectangle, showing the part uvRect selects
// (in texture fractions; scrolling it past 1 repeats a texture set to wrap).
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r) { uvRect_ = r; }

  Texture* mainTexture() const override { return texture_.get(); }
  void PopulateMesh(UIMesh& mesh) override;

  template <class F>
  static void Fields(F& f) {
    Graphic::Fields(f);
    f.Add("texture", &RawImage::texture_);
    f.Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
  }

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};
