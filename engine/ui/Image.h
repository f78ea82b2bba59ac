#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include "engine/render/Sprite.h"

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Tiled, "Tiled"},
           {ImageType::Filled, "Filled"});
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
           {FillMethod::Radial90, "Radial90"}, {FillMethod::Radial180, "Radial180"},
           {FillMethod::Radial360, "Radial360"});

// fillOrigin values per fill method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A sprite, or a flat colour when there is none, drawn over the rectangle:
// stretched (Simple), as nine slices keeping the sprite's borders (Sliced),
// repeated (Tiled), or partly (Filled): fillAmount of it from fillOrigin,
// across (Horizontal, Vertical) or swept around the centre (Radial360), the
// middle of an edge (Radial180) or a corner (Radial90), clockwise or not.
class Image : public Graphic, public ILayoutElement {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  // Shown instead of sprite while set (the SpriteSwap transition uses it).
  const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> s) { overrideSprite_ = std::move(s); }
  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float a);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on) { fillCenter_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m > 0.01f ? m : 0.01f; }
  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;
  // Sizes the rectangle to the sprite's size in canvas units.
  void SetNativeSize();

  Texture* mainTexture() const override;
  void PopulateMesh(UIMesh& mesh) override;

  float preferredWidth() const override;
  float preferredHeight() const override;

  template <class F>
  static void Fields(F& f) {
    Graphic::Fields(f);
    f.Add("sprite", &Image::sprite_);
    // "type" names the component in documents, so the image type is "imageType".
    f.Add("imageType", &Image::type_);
    f.Add("fillMethod", &Image::fillMethod_);
    f.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    f.Add("fillOrigin", &Image::fillOrigin_);
    f.Add("fillClockwise", &Image::fillClockwise_);
    f.Add("fillCenter", &Image::fillCenter_);
    f.Add("preserveAspect", &Image::preserveAspect_);
    f.Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::SetPixelsPerUnitMultiplier);
    f.Method("SetFillAmount", &Image::SetFillAmount);
  }

 private:
  // The rectangle drawn into: the element's, shrunk to the sprite's shape with preserveAspect.
  Rect DrawingRect() const;
  Rect SpriteUV() const;
  void AddSliced(UIMesh& mesh, const Rect& r) const;
  void AddTiled(UIMesh& mesh, const Rect& r) const;
  void AddFilled(UIMesh& mesh, const Rect& r) const;

  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> overrideSprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
  float pixelsPerUnitMultiplier_ = 1.0f;
};
