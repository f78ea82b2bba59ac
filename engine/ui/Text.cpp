/*
 * Lays out a label in screen pixels and emits its glyphs as quads in the element's local units.
 * PopulateMesh asks Layout for the placed glyphs; Layout compares its inputs with the cached
 * copies and calls LayoutText only on a difference. The preferred sizes run their own layouts in
 * scratch storage, so they leave the cache and the line count alone.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

Text::Text() {
  // Dark grey, the platform's usual colour for a new label.
  color_ = Color::FromBytes(50, 50, 50);
}

Font* Text::activeFont() const {
  // The default font lives for the process once found.
  return font_ ? font_.get() : Font::Default().get();
}

float Text::PixelScale() const {
  const RectTransform* rt = rectTransform();
  // The sign is dropped for mirrored elements, and a scale near zero or not finite becomes 1,
  // since the results are later divided by it.
  const float s = rt ? std::fabs(rt->lossyScale().y) : 1.0f;
  return s > 1e-4f && std::isfinite(s) ? s : 1.0f;
}

TextSettings Text::Settings(int size) const {
  TextSettings s;
  s.font = activeFont();
  s.fontSize = std::max(1, size);
  s.fontStyle = fontStyle_;
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.richText = richText_;
  s.scale = PixelScale();
  return s;
}

const TextLayoutResult& Text::Layout() {
  const RectTransform* rt = rectTransform();
  const Rect local = rt ? rt->rect() : Rect{};
  const TextSettings base = Settings(fontSize_);
  const Rect px{local.x * base.scale, local.y * base.scale, local.width * base.scale, local.height * base.scale};
  if (cacheValid_ && cachedText_ == text_ && cachedSettings_ == base && cachedRect_ == px && cachedBestFit_ == bestFit_ &&
      cachedMin_ == minSize_ && cachedMax_ == maxSize_)
    return cachedLayout_;
  cachedText_ = text_;
  cachedSettings_ = base;
  cachedRect_ = px;
  cachedBestFit_ = bestFit_;
  cachedMin_ = minSize_;
  cachedMax_ = maxSize_;
  cacheValid_ = true;
  if (!bestFit_) {
    cachedSize_ = base.fontSize;
    LayoutText(text_, base, px, cachedLayout_);
    return cachedLayout_;
  }
  // The largest size that fits: binary search, as a smaller size never fits worse.
  int lo = std::max(1, std::min(minSize_, maxSize_)), hi = std::max(1, std::max(minSize_, maxSize_));
  int best = lo;
  Scratch<TextLayoutResult> trial;
  // With sizes 10 to 40 the first try is 25; if it fits, 33 is next. If no size fits, best stays
  // at the smallest.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    LayoutText(text_, Settings(mid), px, *trial);
    if (trial->fits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  cachedSize_ = best;
  // The last trial may have been a size that failed, so the chosen one is laid out again.
  LayoutText(text_, Settings(best), px, cachedLayout_);
  return cachedLayout_;
}

void Text::PopulateMesh(UIMesh& mesh) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty() || !activeFont()) return;
  const TextLayoutResult& layout = Layout();
  const float scale = cachedSettings_.scale;
  // Glyphs land on whole screen pixels when the element is not rotated.
  Vector2 snap{};
  if (rt->rotation() == Quaternion::identity()) {
    const Vector3 origin = rt->position();
    // An origin at 10.3 with scale 2 gives -0.15 local units, which is -0.3 pixels.
    snap = {(std::round(origin.x) - origin.x) / scale, (std::round(origin.y) - origin.y) / scale};
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    mesh.SetTexture(g.texture);
    Color c = color_;
    // A colour tag replaces the colour but not the fade: its alpha is multiplied by the label's.
    if (g.tinted) c = {g.color.r, g.color.g, g.color.b, g.color.a * color_.a};
    const float x0 = g.quad.xMin() / scale + snap.x, y0 = g.quad.yMin() / scale + snap.y;
    const float x1 = g.quad.xMax() / scale + snap.x, y1 = g.quad.yMax() / scale + snap.y;
    mesh.AddRect(x0, y0, x1, y1, g.uv.xMin(), g.uv.yMin(), g.uv.xMax(), g.uv.yMax(), c);
  }
}

float Text::preferredWidth() const {
  if (text_.empty() || !activeFont()) return 0.0f;
  TextSettings s = Settings(fontSize_);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  Scratch<TextLayoutResult> layout;
  // The empty rectangle does no harm, as nothing wraps or is cut and only the width is read.
  LayoutText(text_, s, Rect{0, 0, 0, 0}, *layout);
  return layout->width / s.scale;
}

float Text::preferredHeight() const {
  if (text_.empty() || !activeFont()) return 0.0f;
  const RectTransform* rt = rectTransform();
  TextSettings s = Settings(fontSize_);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  const Rect local = rt ? rt->rect() : Rect{};
  Scratch<TextLayoutResult> layout;
  // Wraps at the current width, so the height is right only once the width has been set.
  LayoutText(text_, s, Rect{0, 0, local.width * s.scale, 0}, *layout);
  return layout->height / s.scale;
}
