#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

// Text placed in the world and drawn by the cameras like a sprite: laid out
// in a box of `size` world units centred on the object (as a UI text is in
// its rectangle), letters fontSize world units tall, rasterised at the
// drawing camera's pixels per unit so they stay sharp at any zoom.
class WorldLabel : public Renderer {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float s) { fontSize_ = s; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }

  void Draw(RenderContext& ctx) override;

  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
    f.Add("text", &WorldLabel::text_);
    f.Add("font", &WorldLabel::font_);
    f.Add("fontSize", &WorldLabel::fontSize_);
    f.Add("color", &WorldLabel::color_);
    f.Add("size", &WorldLabel::size_);
    f.Add("alignment", &WorldLabel::alignment_);
    f.Add("horizontalOverflow", &WorldLabel::horizontalOverflow_);
    f.Add("fontStyle", &WorldLabel::fontStyle_);
    f.Method("SetText", &WorldLabel::SetText);
  }

 private:
  std::string text_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 0.5f;
  Color color_ = Color::white();
  Vector2 size_{4.0f, 1.0f};
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Overflow;
  FontStyle fontStyle_ = FontStyle::Normal;
};
