/*
 * Turns a sprite and a rectangle into coloured, textured geometry: a plain quad, a bordered grid
 * of nine parts, repeated tiles or a partial fill. PopulateMesh chooses by type_ and hands over to
 * the matching Add method. Sizes in sprite pixels become canvas units through pixelsPerUnit(),
 * which the borders, tiles, preferred sizes and native size share. Radial fills differ only in
 * centre, start angle and sweep, and leave the geometry to AddSweep. Without a sprite the texture
 * is null and the same colour fills the shape.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
Vector4 BorderOf(const Sprite& s) { return s.border(); }

Vector2 Direction(float degrees) {
  // Exact axes for multiples of 90, so rays along an edge stay on it.
  const float k = degrees / 90.0f;
  const float rk = std::round(k);
  if (std::fabs(k - rk) < 1e-6f) {
    // The second remainder brings negative turns into 0 to 3: -90 degrees gives -1, then 3, which
    // is straight down.
    switch (((static_cast<int>(rk) % 4) + 4) % 4) {
      case 0: return {1, 0};
      case 1: return {0, 1};
      case 2: return {-1, 0};
      default: return {0, -1};
    }
  }
  const float r = degrees * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

// Where a ray from c (inside or on the rectangle) leaves it.
Vector2 RayExit(const Rect& r, Vector2 c, float degrees) {
  const Vector2 d = Direction(degrees);
  // Takes the nearest side among those the ray heads for: from the centre of a 200 by 100
  // rectangle, a ray at 0 degrees leaves after 100. A component of zero is skipped, as it would
  // divide by zero.
  float t = Mathf::Infinity;
  if (d.x > 0) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < 0) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 0) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < 0) t = std::min(t, (r.yMin() - c.y) / d.y);
  // Rounding can put c slightly outside, making t negative; the ray then ends at c itself.
  if (!std::isfinite(t) || t < 0) t = 0;
  return c + d * t;
}

// Maps a point of r to the matching point of uv, so a cut shape shows the part of the sprite that
// the whole image would show there. A side of zero length maps to the start of uv instead of
// dividing.
struct UVMap {
  Rect r, uv;
  Vector2 operator()(Vector2 p) const {
    const float u = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    const float v = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
  }
};

// The part of r swept by a ray turning about c from start by sweep degrees
// (negative: clockwise), as a fan of triangles.
void AddSweep(UIMesh& mesh, const Rect& r, const Rect& uv, Color color, Vector2 c, float start, float sweep) {
  if (std::fabs(sweep) <= 0.0f) return;
  // More than a full turn would cover the same area twice.
  const float span = std::fmin(std::fabs(sweep), 360.0f);
  const UVMap map{r, uv};
  struct Corner {
    float rel;
    Vector2 p;
  };
  // At most the four corners between the two rays: fixed arrays, as this
  // runs for every filled image every frame.
  Corner corners[4];
  size_t cornerCount = 0;
  const Vector2 cs[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (const Vector2& p : cs) {
    const Vector2 d = p - c;
    // A corner that is the centre itself, as in Radial90, has no direction.
    if (d.sqrMagnitude() < 1e-8f) continue;
    const float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // The angle from the start ray measured in the direction of the turn, so one ascending sort
    // puts the corners in order both ways. Clockwise from 90, a corner at 45 gets 90 - 45 = 45.
    const float rel = sweep < 0 ? Mathf::Repeat(start - ang, 360.0f) : Mathf::Repeat(ang - start, 360.0f);
    // A corner lying on either ray is left out, since RayExit already supplies that point and a
    // second one would make an empty triangle.
    if (rel > 1e-4f && rel < span - 1e-4f) corners[cornerCount++] = {rel, p};
  }
  std::sort(corners, corners + cornerCount, [](const Corner& a, const Corner& b) { return a.rel < b.rel; });
  // Room for the start point, up to four corners and the end point.
  Vector2 ring[6];
  size_t ringSize = 0;
  ring[ringSize++] = RayExit(r, c, start);
  for (size_t k = 0; k < cornerCount; ++k) ring[ringSize++] = corners[k].p;
  ring[ringSize++] = RayExit(r, c, sweep < 0 ? start - span : start + span);
  // Neighbouring triangles share the centre and a ring vertex. On a square, half of a Radial90
  // fill has two ring points, an end of one side and the opposite corner, and so a single
  // triangle.
  const uint32_t center = mesh.AddVertex(c, map(c), color);
  uint32_t prev = mesh.AddVertex(ring[0], map(ring[0]), color);
  for (size_t i = 1; i < ringSize; ++i) {
    const uint32_t cur = mesh.AddVertex(ring[i], map(ring[i]), color);
    mesh.AddTriangle(center, prev, cur);
    prev = cur;
  }
}
}  // namespace

// NaN is caught first, because comparisons with it are false and a clamp can let it through.
void Image::SetFillAmount(float a) { fillAmount_ = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

// Sprite pixels per canvas unit: a sprite at 200 on a canvas at 100 gives 2, so 64 pixels cover 32
// units. Without a sprite or canvas, 100 stands in for the value, as it does for a canvas value
// that is not positive.
float Image::pixelsPerUnit() const {
  const float spritePPU = overrideSprite() ? overrideSprite()->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float ref = c ? c->referencePixelsPerUnit() : 100.0f;
  return spritePPU / (ref > 0 ? ref : 100.0f);
}

Texture* Image::mainTexture() const {
  const auto& s = overrideSprite();
  return s ? s->texture().get() : nullptr;
}

float Image::preferredWidth() const {
  const auto& s = overrideSprite();
  if (!s) return 0.0f;
  // These types stretch or repeat their middle, so only the left and right borders count as
  // preferred width.
  if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) {
    const Vector4 b = BorderOf(*s);
    return (b.x + b.z) / pixelsPerUnit();
  }
  return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  const auto& s = overrideSprite();
  if (!s) return 0.0f;
  // As for the width, with the bottom (y) and top (w) borders.
  if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) {
    const Vector4 b = BorderOf(*s);
    return (b.y + b.w) / pixelsPerUnit();
  }
  return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
  const auto& s = overrideSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const float ppu = pixelsPerUnit();
  // Brings the anchors together, so that the size delta is the whole size and not an addition to a
  // stretched one.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
}

Rect Image::SpriteUV() const {
  const auto& s = overrideSprite();
  return s ? s->uvRect() : Rect{0, 0, 1, 1};
}

Rect Image::DrawingRect() const {
  const RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  const auto& s = overrideSprite();
  if (!preserveAspect_ || !s || s->rect().height <= 0 || r.height <= 0 || r.width <= 0) return r;
  const float spriteRatio = s->rect().width / s->rect().height;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = rt->pivot();
  // A sprite wider in shape than the rectangle keeps the full width and gives up height, and the
  // pivot divides the slack. A 2:1 sprite in 100 by 100 with pivot 0.5 becomes 50 high and moves
  // up 25.
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::PopulateMesh(UIMesh& mesh) {
  if (!rectTransform()) return;
  const bool hasSprite = overrideSprite() != nullptr;
  switch (type_) {
    case ImageType::Sliced:
      if (hasSprite) {
        AddSliced(mesh, rectTransform()->rect());
        return;
      }
      // Without a sprite there are no borders to slice, so the plain rectangle below is drawn.
      break;
    case ImageType::Tiled:
      if (hasSprite) {
        AddTiled(mesh, rectTransform()->rect());
        return;
      }
      break;
    case ImageType::Filled:
      AddFilled(mesh, DrawingRect());
      return;
    case ImageType::Simple:
      break;
  }
  const Rect r = type_ == ImageType::Simple ? DrawingRect() : rectTransform()->rect();
  const Rect uv = SpriteUV();
  mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), color_);
}

void Image::AddSliced(UIMesh& mesh, const Rect& r) const {
  const Sprite& s = *overrideSprite();
  const Vector4 bp = BorderOf(s);
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
  // Borders in canvas units, shrunk together when the rectangle is smaller than both.
  float l = bp.x / ppu, b = bp.y / ppu, rr = bp.z / ppu, t = bp.w / ppu;
  // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, which leaves no middle.
  if (l + rr > r.width && l + rr > 0) {
    const float k = r.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (b + t > r.height && b + t > 0) {
    const float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  const Rect uv = s.uvRect();
  // Texture coordinates are fractions of the whole texture, of which the sprite may be just a
  // part, so borders are divided by the texture's size.
  const float tw = s.texture() ? static_cast<float>(s.texture()->width()) : s.rect().width;
  const float th = s.texture() ? static_cast<float>(s.texture()->height()) : s.rect().height;
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
  // Uses the borders in pixels, not the shrunk ones, so a squeezed border still shows all of its
  // art.
  const float us[4] = {uv.xMin(), uv.xMin() + bp.x / tw, uv.xMax() - bp.z / tw, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + bp.y / th, uv.yMax() - bp.w / th, uv.yMax()};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Drops cells without area, such as those of a missing border or a squeezed-out middle.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddRect(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color_);
    }
}

void Image::AddTiled(UIMesh& mesh, const Rect& r) const {
  const Sprite& s = *overrideSprite();
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
  const float tileW = s.rect().width / ppu;
  const float tileH = s.rect().height / ppu;
  const Rect uv = s.uvRect();
  // A tile too small to count would flood the mesh; draw it stretched instead.
  if (tileW <= 0.0f || tileH <= 0.0f || r.width / tileW * (r.height / tileH) > 16384.0f) {
    mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), color_);
    return;
  }
  // The small margin keeps accumulated rounding from adding a sliver of a tile at the end.
  for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += tileH) {
    const float y1 = std::min(y + tileH, r.yMax());
    const float v1 = uv.yMin() + uv.height * (y1 - y) / tileH;
    for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tileW) {
      const float x1 = std::min(x + tileW, r.xMax());
      // The last tile is cut, not squeezed: 50-wide tiles in a width of 120 leave 20 for the
      // third, which shows 20 / 50 = 0.4 of the sprite.
      const float u1 = uv.xMin() + uv.width * (x1 - x) / tileW;
      mesh.AddRect(x, y, x1, y1, uv.xMin(), uv.yMin(), u1, v1, color_);
    }
  }
}

void Image::AddFilled(UIMesh& mesh, const Rect& r) const {
  const float a = fillAmount_;
  if (a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  const Rect uv = SpriteUV();
  const bool cw = fillClockwise_;
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      float x0 = r.xMin(), x1 = r.xMax(), u0 = uv.xMin(), u1 = uv.xMax();
      // Rectangle and uv are cut by the same fraction, so the sprite is uncovered rather than
      // squashed: 0.25 of a width of 200 shows the outer quarter in 50 units.
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
        x0 = x1 - r.width * a;
        u0 = u1 - uv.width * a;
      } else {
        x1 = x0 + r.width * a;
        u1 = u0 + uv.width * a;
      }
      mesh.AddRect(x0, r.yMin(), x1, r.yMax(), u0, uv.yMin(), u1, uv.yMax(), color_);
      return;
    }
    case FillMethod::Vertical: {
      float y0 = r.yMin(), y1 = r.yMax(), v0 = uv.yMin(), v1 = uv.yMax();
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
        y0 = y1 - r.height * a;
        v0 = v1 - uv.height * a;
      } else {
        y1 = y0 + r.height * a;
        v1 = v0 + uv.height * a;
      }
      mesh.AddRect(r.xMin(), y0, r.xMax(), y1, uv.xMin(), v0, uv.xMax(), v1, color_);
      return;
    }
    case FillMethod::Radial90: {
      // Centre at the origin corner; the fill sweeps the quarter turn inside.
      static constexpr float lowest[4] = {0, 270, 180, 90};  // BottomLeft, TopLeft, TopRight, BottomRight
      // Brings an origin outside 0 to 3 into the table's range: -1 becomes 3.
      const int o = ((fillOrigin_ % 4) + 4) % 4;
      const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
      const float lo = lowest[o];
      // The quarter turn inside the corner covers lo to lo + 90. Clockwise starts at its upper end
      // and turns back: from BottomLeft it goes from 90, straight up, towards 0.
      AddSweep(mesh, r, uv, color_, corners[o], cw ? lo + 90 : lo, (cw ? -90.0f : 90.0f) * a);
      return;
    }
    case FillMethod::Radial180: {
      // Centre at the middle of the origin edge; the half turn inside it.
      static constexpr float lowest[4] = {0, 270, 180, 90};  // Bottom, Left, Top, Right
      const int o = ((fillOrigin_ % 4) + 4) % 4;
      const Vector2 c = r.center();
      const Vector2 mids[4] = {{c.x, r.yMin()}, {r.xMin(), c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
      const float lo = lowest[o];
      // The same with a half turn: from Bottom, clockwise starts at 180, pointing left, and passes
      // over the top towards 0.
      AddSweep(mesh, r, uv, color_, mids[o], cw ? lo + 180 : lo, (cw ? -180.0f : 180.0f) * a);
      return;
    }
    case FillMethod::Radial360: {
      static constexpr float startAngle[4] = {270, 0, 90, 180};  // Bottom, Right, Top, Left
      const int o = ((fillOrigin_ % 4) + 4) % 4;
      // Either direction starts on the same ray here, since a full turn ends where it began.
      AddSweep(mesh, r, uv, color_, r.center(), startAngle[o], (cw ? -360.0f : 360.0f) * a);
      return;
    }
  }
}
