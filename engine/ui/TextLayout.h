#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

class Font;
class FontFace;
class Texture2D;

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
           {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
           {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
           {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
           {TextAnchor::LowerRight, "LowerRight"});
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
ENUM_NAMES(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"});
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
ENUM_NAMES(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"});
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
ENUM_NAMES(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"}, {FontStyle::Italic, "Italic"},
           {FontStyle::BoldAndItalic, "BoldAndItalic"});

struct TextSettings {
  Font* font = nullptr;
  int fontSize = 14;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  float scale = 1.0f;  // pixels per canvas unit: glyphs are rasterised at fontSize * scale
  bool operator==(const TextSettings&) const = default;
};

// One glyph placed by the layout, in pixels relative to the layout rectangle.
struct PlacedGlyph {
  Rect quad;
  Rect uv;
  Texture2D* texture = nullptr;
  Color color;       // the tag's colour when coloured, else white
  bool tinted = false;  // true when a <color> tag set the colour
};

// The faces a layout's glyphs point into, kept open while the layout lasts.
// Letting go of them counts as a use: their pages may still be queued for
// drawing in this frame.
class FaceHolds {
 public:
  FaceHolds() = default;
  FaceHolds(const FaceHolds&) = default;
  FaceHolds(FaceHolds&&) noexcept = default;
  FaceHolds& operator=(const FaceHolds& other);
  FaceHolds& operator=(FaceHolds&& other) noexcept;
  ~FaceHolds();
  void Hold(std::shared_ptr<FontFace> face);
  bool Holds(const FontFace* face) const;
  void clear();
  size_t size() const { return faces_.size(); }

 private:
  std::vector<std::shared_ptr<FontFace>> faces_;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  FaceHolds faces;
  float width = 0;   // widest line, pixels
  float height = 0;  // all lines, pixels
  int lineCount = 0;
  bool fits = true;  // nothing truncated and nothing wider than the rectangle
  // Back to an empty layout, keeping the glyph list's storage.
  void clear() {
    glyphs.clear();
    faces.clear();
    width = height = 0;
    lineCount = 0;
    fits = true;
  }
};

// Lays text out in a rectangle given in pixels: words wrap at spaces (a word
// longer than a line breaks between letters), "\n" breaks, lines stack by
// the font's line skip times lineSpacing and align as told; with Truncate,
// lines that do not fit whole are left out. Rich text understands
// <color=#RRGGBB[AA]> or a colour name, <b>, <i> and <size=N>, each closed by
// its </tag>; anything else is shown as written.
TextLayoutResult LayoutText(const std::string& text, const TextSettings& settings, const Rect& pixelRect);
// The same into a result kept by the caller (its storage is reused).
void LayoutText(const std::string& text, const TextSettings& settings, const Rect& pixelRect, TextLayoutResult& out);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);
