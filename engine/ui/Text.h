#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

// A UI text drawn with a TrueType font (DejaVu Sans unless a font asset is
// set), rasterised at the screen's pixel size so it stays sharp under any
// canvas scale. Layout within the rectangle: alignment, wrapping at the
// width or overflowing it, truncating lines that do not fit or overflowing,
// line spacing, and optionally the largest size between resizeTextMinSize
// and resizeTextMaxSize that fits. Rich-text tags colour, embolden and
// resize parts of the text. Shadow and Outline components on the object
// apply to it.
class Text : public Graphic, public ILayoutElement {
 public:
  Text();
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v) { lineSpacing_ = v; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on) { richText_ = on; }
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool on) { bestFit_ = on; }
  int resizeTextMinSize() const { return minSize_; }
  int resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMinSize(int s) { minSize_ = s; }
  void SetResizeTextMaxSize(int s) { maxSize_ = s; }

  // The font drawn with: font(), else the default font.
  Font* activeFont() const;
  // The size used in the last layout (differs from fontSize with best fit).
  int cachedFontSize() const { return cachedSize_; }
  // Lines in the last layout.
  int lineCount() const { return cachedLayout_.lineCount; }

  void PopulateMesh(UIMesh& mesh) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  template <class F>
  static void Fields(F& f) {
    Graphic::Fields(f);
    f.Add("text", &Text::text_);
    f.Add("font", &Text::font_);
    f.Add("fontSize", &Text::fontSize_);
    f.Add("fontStyle", &Text::fontStyle_);
    f.Add("lineSpacing", &Text::lineSpacing_);
    f.Add("alignment", &Text::alignment_);
    f.Add("horizontalOverflow", &Text::horizontalOverflow_);
    f.Add("verticalOverflow", &Text::verticalOverflow_);
    f.Add("richText", &Text::richText_);
    f.Add("resizeTextForBestFit", &Text::bestFit_);
    f.Add("resizeTextMinSize", &Text::minSize_);
    f.Add("resizeTextMaxSize", &Text::maxSize_);
    f.Method("SetText", &Text::SetText);
  }

 private:
  TextSettings Settings(int size) const;
  float PixelScale() const;
  // The layout for the current values, recomputed only when one changed.
  const TextLayoutResult& Layout();

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool richText_ = true;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;

  // Cache of the last layout and what it was made from.
  std::string cachedText_;
  TextSettings cachedSettings_;
  Rect cachedRect_;
  bool cachedBestFit_ = false;
  int cachedMin_ = 0, cachedMax_ = 0;
  bool cacheValid_ = false;
  int cachedSize_ = 0;
  TextLayoutResult cachedLayout_;
};
