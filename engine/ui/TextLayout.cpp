/*
 * Turns a string into glyph quads positioned inside a pixel rectangle. LayoutText decodes the
 * UTF-8, lets Parse strip the tags and give each remaining character a style, then picks a face
 * per character, measures, breaks into lines, and finally places the lines that are kept. Between
 * these steps the data stays in arrays indexed by character, and lines are half-open index ranges
 * into them. The result holds shared ownership of its faces through FaceHolds, because the placed
 * glyphs refer to the faces' page textures by raw pointer.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>

#include "engine/core/Scratch.h"

#include "engine/ui/Font.h"

// The self-assignment test matters: clear() would otherwise empty the very list about to be
// copied. Clearing first also touches the faces this object is giving up.
FaceHolds& FaceHolds::operator=(const FaceHolds& other) {
  if (this != &other) {
    clear();
    faces_ = other.faces_;
  }
  return *this;
}

FaceHolds& FaceHolds::operator=(FaceHolds&& other) noexcept {
  if (this != &other) {
    clear();
    faces_ = std::move(other.faces_);
    // The moved-from list is emptied without Touch, since its faces changed holder and were not
    // let go.
    other.faces_.clear();
  }
  return *this;
}

FaceHolds::~FaceHolds() { clear(); }

// Null faces and faces already held are dropped, so clear() can call Touch on every entry
// unchecked and touches each face once.
void FaceHolds::Hold(std::shared_ptr<FontFace> face) {
  if (face && !Holds(face.get())) faces_.push_back(std::move(face));
}

bool FaceHolds::Holds(const FontFace* face) const {
  return std::any_of(faces_.begin(), faces_.end(), [face](const auto& f) { return f.get() == face; });
}

// Destruction and both assignments go through here, so faces are touched before their references
// are released.
void FaceHolds::clear() {
  for (const auto& f : faces_) f->Touch();
  faces_.clear();
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  DecodeUtf8(text, out);
  return out;
}

// The lead byte decides how many continuation bytes follow, and each of those adds six bits. For
// example C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9. A bad sequence yields U+FFFD and
// advances by a single byte, so decoding can pick up again at the next valid lead byte; a leftover
// continuation byte then yields a U+FFFD of its own.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  // There are never more code points than bytes, so this one reservation is enough.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // The bounds test has to come first: a sequence cut off by the end of the text must not read
      // past it.
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

namespace {
// One visible character with its style resolved. The size is in canvas units, before scaling to
// pixels; tinted tells a white set by a tag from the white used when no colour tag is open.
struct StyledChar {
  uint32_t cp;
  Color color;
  bool tinted;
  bool bold;
  bool italic;
  int size;
};

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Accepts '#' followed by 6 or 8 hex digits, or one of the names below in any case. Without alpha
// digits the colour is opaque. In "#FFA500" the green byte is A5: 10 * 16 + 5 = 165. With no value
// returned, Parse shows the whole tag as written.
std::optional<Color> ParseColor(std::string_view v) {
  if (!v.empty() && v[0] == '#') {
    const std::string_view h = v.substr(1);
    if (h.size() != 6 && h.size() != 8) return std::nullopt;
    for (char ch : h)
      if (HexDigit(ch) < 0) return std::nullopt;
    auto byte = [&h](size_t at) { return static_cast<uint8_t>(HexDigit(h[at]) * 16 + HexDigit(h[at + 1])); };
    return Color::FromBytes(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 255);
  }
  static const std::pair<const char*, Color> names[] = {
      {"white", Color::white()},          {"black", Color::black()},
      {"red", Color::red()},              {"green", Color::FromBytes(0, 128, 0)},
      {"blue", Color::blue()},            {"yellow", Color::FromBytes(255, 255, 0)},
      {"cyan", Color::FromBytes(0, 255, 255)}, {"magenta", Color::FromBytes(255, 0, 255)},
      {"grey", Color::FromBytes(128, 128, 128)}, {"gray", Color::FromBytes(128, 128, 128)},
      {"orange", Color::FromBytes(255, 165, 0)}, {"purple", Color::FromBytes(128, 0, 128)},
      {"brown", Color::FromBytes(165, 42, 42)},  {"lime", Color::FromBytes(0, 255, 0)},
      {"navy", Color::FromBytes(0, 0, 128)},     {"teal", Color::FromBytes(0, 128, 128)},
      {"silver", Color::FromBytes(192, 192, 192)}};
  for (const auto& [n, c] : names)
    if (EqualsIgnoringCase(v, n)) return c;
  return std::nullopt;
}

// The characters with their styles; tags that are understood are taken out.
void Parse(const std::vector<uint32_t>& cps, const TextSettings& s, std::vector<StyledChar>& out) {
  const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
  Scratch<std::vector<Color>> colors;
  Scratch<std::vector<int>> sizes;
  int bold = 0, italic = 0;
  out.clear();
  out.reserve(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    if (s.richText && cps[i] == '<') {
      size_t end = i + 1;
      while (end < cps.size() && end - i < 64 && cps[end] != '>' && cps[end] != '<') ++end;
      if (end < cps.size() && cps[end] == '>') {
        // At most 63 characters: the scan above stops there.
        char buffer[64];
        size_t length = 0;
        bool ascii = true;
        for (size_t k = i + 1; k < end; ++k) {
          // Masking to seven bits can turn a foreign character into a tag letter: U+00E2 becomes
          // 0x62, 'b'. This flag keeps such text from being read as a tag.
          if (cps[k] > 0x7E) ascii = false;
          buffer[length++] = static_cast<char>(cps[k] & 0x7F);
        }
        const std::string_view tag(buffer, length);
        bool known = ascii;
        if (!known) {
          // Not a tag of ours: shown as written.
        } else if (tag == "b") {
          ++bold;
        } else if (tag == "/b") {
          bold = std::max(0, bold - 1);
        } else if (tag == "i") {
          ++italic;
        } else if (tag == "/i") {
          italic = std::max(0, italic - 1);
        } else if (tag == "/color") {
          if (!colors->empty()) colors->pop_back();
        } else if (tag == "/size") {
          if (!sizes->empty()) sizes->pop_back();
        } else if (tag.starts_with("color=")) {
          std::string_view v = tag.substr(6);
          // The value may be quoted, but both ends must carry the same quote character.
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
          if (auto c = ParseColor(v))
            colors->push_back(*c);
          else
            known = false;
        } else if (tag.starts_with("size=")) {
          const std::string_view v = tag.substr(5);
          // At most four digits are accepted, so the value stays within 9999 and cannot overflow;
          // a size of 0 is raised to 1 below.
          const bool digits = !v.empty() && v.size() < 5 && std::all_of(v.begin(), v.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
          if (digits) {
            int value = 0;
            for (char ch : v) value = value * 10 + (ch - '0');
            sizes->push_back(std::max(1, value));
          } else {
            known = false;
          }
        } else {
          known = false;
        }
        if (known) {
          // Moves onto the '>', which the loop's increment then skips. An unknown tag falls
          // through instead: its '<' is emitted here and the rest follows as ordinary characters.
          i = end;
          continue;
        }
      }
    }
    StyledChar c{cps[i], colors->empty() ? Color::white() : colors->back(), !colors->empty(),
                 baseBold || bold > 0, baseItalic || italic > 0, sizes->empty() ? s.fontSize : sizes->back()};
    out.push_back(c);
  }
}

// Characters from begin up to but not including end. Metrics are in pixels, and descent is
// combined with min because it lies below the baseline as a negative value.
struct Line {
  size_t begin, end;
  float width;
  float ascent, descent, skip;
};
}  // namespace

TextLayoutResult LayoutText(const std::string& text, const TextSettings& s, const Rect& rect) {
  TextLayoutResult result;
  LayoutText(text, s, rect, result);
  return result;
}

// All measuring is done in pixels, with y growing upwards. The result is cleared first, so a null
// font or a missing base face leaves it empty rather than stale.
void LayoutText(const std::string& text, const TextSettings& s, const Rect& rect, TextLayoutResult& result) {
  result.clear();
  if (!s.font) return;
  Scratch<std::vector<uint32_t>> codepoints;
  DecodeUtf8(text, *codepoints);
  Scratch<std::vector<StyledChar>> styled;
  Parse(*codepoints, s, *styled);
  const std::vector<StyledChar>& chars = *styled;
  const size_t n = chars.size();
  // Held by the result, so the font keeps them open while its glyphs point
  // into their pages. Neighbouring characters mostly share a style.
  auto pixelSize = [&](int size) { return static_cast<int>(std::lround(std::max(1.0f, size * s.scale))); };
  FontFace* lastFace = nullptr;
  // Pixel sizes are at least 1, so -1 never matches and the first character always looks up its
  // face.
  std::tuple<int, bool, bool> lastKey{-1, false, false};
  auto faceOf = [&](const StyledChar& c) {
    const std::tuple<int, bool, bool> key{pixelSize(c.size), c.bold, c.italic};
    if (key != lastKey) {
      std::shared_ptr<FontFace> f = s.font->Face(std::get<0>(key), c.bold, c.italic);
      lastFace = f.get();
      lastKey = key;
      result.faces.Hold(std::move(f));
    }
    return lastFace;
  };
  std::shared_ptr<FontFace> baseFace =
      s.font->Face(pixelSize(s.fontSize), s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic,
                   s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic);
  FontFace* base = baseFace.get();
  if (!base) return;
  result.faces.Hold(std::move(baseFace));

  Scratch<std::vector<FontFace*>> faceList;
  Scratch<std::vector<float>> advanceList;
  std::vector<FontFace*>& faces = *faceList;
  std::vector<float>& advance = *advanceList;
  faces.resize(n);
  advance.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    faces[i] = faceOf(chars[i]);
    // Line breaks keep a zero advance; they only matter to the breaking loop.
    if (faces[i] && chars[i].cp != '\n') advance[i] = faces[i]->GetGlyph(chars[i].cp).advance;
  }
  auto kern = [&](size_t i, size_t lineBegin) {
    // No kerning at the start of a line or between different faces, so a pair's kerning depends on
    // where the line begins. That is why lineBegin is passed in and widths are recomputed after a
    // break.
    if (i == lineBegin || !faces[i] || faces[i] != faces[i - 1]) return 0.0f;
    return faces[i]->Kerning(chars[i - 1].cp, chars[i].cp);
  };

  // Breaking into lines.
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = rect.width;
  Scratch<std::vector<std::pair<size_t, size_t>>> rangeList;
  std::vector<std::pair<size_t, size_t>>& ranges = *rangeList;
  size_t lineStart = 0;
  float x = 0.0f;
  long lastSpace = -1;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t cp = chars[i].cp;
    if (cp == '\n') {
      ranges.push_back({lineStart, i});
      lineStart = i + 1;
      x = 0.0f;
      lastSpace = -1;
      continue;
    }
    const float adv = advance[i] + kern(i, lineStart);
    // A line takes at least one character, however narrow the rectangle. Spaces never cause a
    // break and may hang past the edge.
    if (wrap && i > lineStart && cp != ' ' && x + adv > maxWidth + 0.01f) {
      // Breaking at a space drops that space, and the characters after it move to the new line.
      // With 10-pixel characters, no kerning and a width of 50, "aaa bbb" reaches 60 at the second
      // 'b': the first line is "aaa", and x restarts at 10 for the 'b' already passed.
      if (lastSpace >= static_cast<long>(lineStart)) {
        ranges.push_back({lineStart, static_cast<size_t>(lastSpace)});
        lineStart = static_cast<size_t>(lastSpace) + 1;
      } else {
        ranges.push_back({lineStart, i});
        lineStart = i;
      }
      lastSpace = -1;
      x = 0.0f;
      for (size_t k = lineStart; k < i; ++k) x += advance[k] + kern(k, lineStart);
    }
    if (cp == ' ') lastSpace = static_cast<long>(i);
    x += advance[i] + kern(i, lineStart);
  }
  // Closes the last line, even an empty one: "a\n" gives two lines, while empty text gives none.
  if (n > 0) ranges.push_back({lineStart, n});

  Scratch<std::vector<Line>> lineList;
  std::vector<Line>& lines = *lineList;
  for (auto [b, e] : ranges) {
    // The base face's metrics serve only lines without a usable face, such as blank ones.
    // Otherwise the first face replaces them, so a line of small text is not kept tall by the base
    // size.
    Line l{b, e, 0, static_cast<float>(base->ascent()), static_cast<float>(base->descent()),
           static_cast<float>(base->lineSkip())};
    bool first = true;
    // Trailing spaces do not count towards the width, so they do not shift centred or
    // right-aligned lines.
    size_t trimmed = e;
    while (trimmed > b && chars[trimmed - 1].cp == ' ') --trimmed;
    for (size_t i = b; i < e; ++i) {
      if (i < trimmed) l.width += advance[i] + kern(i, b);
      if (!faces[i]) continue;
      if (first) {
        l.ascent = static_cast<float>(faces[i]->ascent());
        l.descent = static_cast<float>(faces[i]->descent());
        l.skip = static_cast<float>(faces[i]->lineSkip());
        first = false;
      } else {
        l.ascent = std::max(l.ascent, static_cast<float>(faces[i]->ascent()));
        l.descent = std::min(l.descent, static_cast<float>(faces[i]->descent()));
        l.skip = std::max(l.skip, static_cast<float>(faces[i]->lineSkip()));
      }
    }
    lines.push_back(l);
  }

  float total = 0.0f;
  for (const Line& l : lines) total += l.skip * s.lineSpacing;
  size_t visible = lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float h = 0.0f;
    visible = 0;
    for (const Line& l : lines) {
      // Stops at the first line that does not fit, even if a later, smaller one would. With
      // 20-pixel lines and a height of 50, two are kept, since 60 exceeds 50.5.
      if (h + l.skip * s.lineSpacing > rect.height + 0.5f) break;
      h += l.skip * s.lineSpacing;
      ++visible;
    }
  }
  // Count, height and width cover all lines, including those left out by truncation.
  result.lineCount = static_cast<int>(lines.size());
  result.height = total;
  for (const Line& l : lines) result.width = std::max(result.width, l.width);
  result.fits = visible == lines.size() && result.width <= maxWidth + 0.5f && total <= rect.height + 0.5f;

  // Relies on the enum's numbering, three columns per row: MiddleRight is 5, giving column 2 and
  // row 1.
  const int a = static_cast<int>(s.alignment);
  const int column = a % 3, row = a / 3;
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + total * 0.5f;
  if (row == 2) top = rect.yMin() + total;
  top = std::round(top);

  float baseline = top;
  for (size_t li = 0; li < visible; ++li) {
    const Line& l = lines[li];
    baseline = li == 0 ? top - l.ascent : baseline - l.skip * s.lineSpacing;
    // Only the drawn position is rounded; baseline itself keeps its fraction, so rounding errors
    // do not add up from line to line.
    const float by = std::round(baseline);
    float pen = rect.xMin();
    if (column == 1) pen = rect.xMin() + (rect.width - l.width) * 0.5f;
    if (column == 2) pen = rect.xMax() - l.width;
    pen = std::round(pen);
    for (size_t i = l.begin; i < l.end; ++i) {
      if (!faces[i]) continue;
      pen += kern(i, l.begin);
      const Glyph& g = faces[i]->GetGlyph(chars[i].cp);
      // A glyph without a page draws nothing but still moves the pen.
      if (g.page >= 0) {
        PlacedGlyph p;
        p.quad = {pen + g.x, by + g.top - g.height, g.width, g.height};
        p.uv = g.uv;
        p.texture = faces[i]->page(g.page);
        p.color = chars[i].color;
        p.tinted = chars[i].tinted;
        result.glyphs.push_back(p);
      }
      pen += g.advance;
    }
  }
}
