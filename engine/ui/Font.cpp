/*
 * Opens TrueType files through SDL_ttf, draws glyphs into texture pages on first use, and picks
 * the font used when no other works. Face looks in the font's own cache first, then opens the bold
 * or regular file, and passes to the default font once the regular file has failed. Each opened
 * face measures and caches its glyphs, packing their pixels into pages that return to a pool
 * shared by the font's faces when it closes. The default font, its search result and the use
 * counter are shared by the whole process.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"

namespace {
// The static runs its initialiser once, so a failed start is logged once and remembered; later
// calls just return the same answer.
bool EnsureTTF() {
  static const bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("Font: SDL_ttf could not start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

struct DefaultPaths {
  std::filesystem::path regular, bold;
  std::shared_ptr<Font> font;
  // Set once a search has run, so a failed search is not repeated and logged on every call.
  bool searched = false;
};
DefaultPaths& Defaults() {
  static DefaultPaths d;
  return d;
}

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// No engine runs (tools, tests of layout alone): nothing can be queued for
// drawing, so no face needs the current frame's grace.
constexpr long long NoFrame = -1;
long long CurrentFrame() { return Engine::HasCurrent() ? Time::frameCount() : NoFrame; }
// Counts uses across every face, which orders faces used within the same frame, where the frame
// number alone cannot.
unsigned long long g_useClock = 0;

std::filesystem::path FromSettings(const char* key) {
  if (!Engine::HasCurrent()) return {};
  std::ifstream in(Engine::Current().contentRoot() / "settings" / "fonts.json");
  if (!in) return {};
  // With exceptions off, malformed JSON gives a discarded value, which the is_object test below
  // turns into an empty path.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
  // The path is returned as written, not joined to the content root.
  return j[key].get<std::string>();
}
}  // namespace

// Takes over the font handle, which the destructor closes. Synthetic bold is a style bit here, so
// a real bold file must come with synthBold false or it would be thickened twice.
FontFace::FontFace(TTF_Font* font, bool synthBold, bool italic, std::shared_ptr<PagePool> spares)
    : font_(font), spares_(std::move(spares)) {
  int style = TTF_STYLE_NORMAL;
  if (synthBold) style |= TTF_STYLE_BOLD;
  if (italic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font_, style);
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  ascent_ = TTF_FontAscent(font_);
  descent_ = TTF_FontDescent(font_);
  lineSkip_ = TTF_FontLineSkip(font_);
  height_ = TTF_FontHeight(font_);
}

FontFace::~FontFace() {
  // Shared pages go to the next face of the font: each keeps its place in
  // the 2D atlas, so faces that come and go reuse places instead of filling it.
  if (spares_)
    for (auto& page : pages_)
      if (page->width() == PageSize && spares_->size() < MaxSparePages) spares_->push_back(std::move(page));
  if (font_) TTF_CloseFont(font_);
}

// The first of these characters that the font claims to have decides the result; the others are
// tried only when it is not provided.
bool FontFace::CanRender() const {
  for (uint32_t cp : {'H', 'A', '0', '?'}) {
    if (!TTF_GlyphIsProvided32(font_, cp)) continue;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
  }
  return false;  // not even one of the commonest glyphs: nothing a label could show
}

void FontFace::Touch() {
  lastFrame_ = CurrentFrame();
  lastUse_ = ++g_useClock;
}

// An index of -1, as in a glyph with nothing to draw, gives null.
Texture2D* FontFace::page(int index) const {
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index].get() : nullptr;
}

// Shelf packing: glyphs go left to right on a shelf as tall as its tallest glyph, and a full shelf
// starts the next one above it. After a 10 x 12 glyph at x 0, the next goes to x 11 and the shelf
// is at least 13 high.
bool FontFace::Place(int w, int h, int& page, int& x, int& y) {
  constexpr int pad = 1;  // keeps bilinear sampling from bleeding into neighbours
  auto newPage = [this](int size) {
    std::shared_ptr<Texture2D> tex;
    if (size == PageSize && spares_ && !spares_->empty()) {
      tex = std::move(spares_->back());
      spares_->pop_back();
    } else {
      // Coverage only: a quarter of an RGBA page, drawn the same.
      tex = std::make_shared<Texture2D>(size, size, TextureFormat::Alpha8);
    }
    // A page from the pool still holds an earlier face's glyphs, so it is cleared before use.
    tex->Fill(Color{1, 1, 1, 0});
    pages_.push_back(std::move(tex));
    return static_cast<int>(pages_.size()) - 1;
  };
  if (w + pad > PageSize || h + pad > PageSize) {
    // A glyph larger than a page gets a page of its own; the shelves go on
    // in the page they were filling.
    int size = PageSize;
    while (size < w + pad || size < h + pad) size *= 2;
    // A 300 pixel wide glyph gets a 512 page. One that would need more than MaxPageSize is
    // refused, and GetGlyph then keeps its advance but draws nothing.
    if (size > MaxPageSize) return false;
    page = newPage(size);
    x = y = 0;
    return true;
  }
  if (shelfPage_ < 0 || shelfX_ + w + pad > PageSize) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfPage_ < 0 || shelfY_ + h + pad > PageSize) {
    shelfPage_ = newPage(PageSize);
    shelfX_ = shelfY_ = shelfH_ = 0;
  }
  page = shelfPage_;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + pad;
  shelfH_ = std::max(shelfH_, h + pad);
  return true;
}

// Every result is cached, failures included, so a glyph that cannot be drawn is not tried again.
// The returned reference survives later insertions, because unordered_map does not move its
// elements when it rehashes.
const Glyph& FontFace::GetGlyph(uint32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = static_cast<float>(advance);
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
  // Converting to ARGB8888 puts alpha in the top 8 bits of each 32-bit pixel, which alphaAt relies
  // on.
  SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (s) {
    // The surface's top row is the ascent line and its left column the pen
    // (moved left by a negative left bearing); keep only the inked part.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    auto alphaAt = [s](int x, int y) {
      // Rows are stepped by pitch, in bytes, since a surface row may be padded beyond its width.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      return static_cast<uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (alphaAt(x, y) > 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    int page = -1, ax = 0, ay = 0;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // x1 is still -1 when no pixel has ink, as for a space; the glyph then keeps page -1.
    if (x1 >= 0 && Place(w, h, page, ax, ay)) {
      Texture2D* tex = pages_[page].get();
      // Atlas rows run bottom-up, the surface's top-down.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          tex->SetPixel(ax + x, ay + (h - 1 - y), Color32(255, 255, 255, alphaAt(x0 + x, y0 + y)));
      tex->Apply();
      g.page = page;
      const float ps = static_cast<float>(tex->width());
      g.uv = {ax / ps, ay / ps, w / ps, h / ps};
      // With minx -2 and ink from column 0, x is -2, left of the pen. With ascent 20 and ink from
      // row 5, top is 15 above the baseline.
      g.x = static_cast<float>(x0 + std::min(0, minx));
      g.top = static_cast<float>(ascent_ - y0);
      g.width = static_cast<float>(w);
      g.height = static_cast<float>(h);
    }
    SDL_FreeSurface(s);
  }
  return glyphs_.emplace(cp, g).first->second;
}

// A previous of 0 means there is no glyph before this one.
float FontFace::Kerning(uint32_t previous, uint32_t cp) const {
  if (!previous) return 0.0f;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, previous, cp));
}

// Faces share ownership of the pool, so one that outlives the font can still hand its pages back.
Font::Font(std::filesystem::path regular, std::filesystem::path bold)
    : regular_(std::move(regular)), bold_(std::move(bold)), sparePages_(std::make_shared<FontFace::PagePool>()) {}

Font::~Font() = default;

std::unique_ptr<FontFace> Font::Open(const std::filesystem::path& file, int pixelSize, bool synthBold, bool italic,
                                     std::string& why, std::shared_ptr<FontFace::PagePool> spares) {
  if (!EnsureTTF()) {
    why = "SDL_ttf did not start";
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
  if (!f) {
    why = TTF_GetError();
    return nullptr;
  }
  auto face = std::make_unique<FontFace>(f, synthBold, italic, std::move(spares));
  // The face already owns the handle, so returning null here also closes the font.
  if (!face->CanRender()) {
    why = "it has no drawable glyphs";
    return nullptr;
  }
  return face;
}

std::shared_ptr<FontFace> Font::Fallback(int pixelSize, bool bold, bool italic) {
  const std::shared_ptr<Font> d = Default();
  // The identity test keeps the default font from falling back to itself without end.
  return d && d.get() != this ? d->Face(pixelSize, bold, italic) : nullptr;
}

void Font::DropUnused() {
  const long long now = CurrentFrame();
  std::vector<std::map<std::tuple<int, bool, bool>, std::shared_ptr<FontFace>>::iterator> idle;
  for (auto it = faces_.begin(); it != faces_.end(); ++it) {
    const FontFace& f = *it->second;
    // A count of 1 means only this map holds the face.
    if (it->second.use_count() == 1 && (now == NoFrame || f.lastFrame() != now)) idle.push_back(it);
  }
  if (static_cast<int>(idle.size()) <= KeptUnused) return;
  // Most recently used first, so the erase below drops the oldest: with 6 idle faces, the last 2
  // go. Erasing from a map leaves the other iterators valid.
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a->second->lastUse() > b->second->lastUse(); });
  for (size_t i = KeptUnused; i < idle.size(); ++i) faces_.erase(idle[i]);
}

std::shared_ptr<FontFace> Font::Face(int pixelSize, bool bold, bool italic) {
  // Clamping comes before the key is built, so sizes 0 and 1 share one face.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  const auto key = std::make_tuple(pixelSize, bold, italic);
  if (auto it = faces_.find(key); it != faces_.end()) {
    it->second->Touch();
    return it->second;
  }
  if (!EnsureTTF()) return nullptr;
  if (regularBroken_) return Fallback(pixelSize, bold, italic);
  std::string why;
  std::shared_ptr<FontFace> face;
  // A missing bold file is passed over without a log entry; only one that exists but fails to open
  // marks bold as broken.
  if (bold && !boldBroken_ && IsFile(bold_)) {
    face = Open(bold_, pixelSize, false, italic, why, sparePages_);
    if (!face) {
      Log::Error("Font: cannot open '" + bold_.string() + "': " + why + "; drawing bold from the regular file");
      boldBroken_ = true;
    }
  }
  if (!face) face = Open(regular_, pixelSize, bold, italic, why, sparePages_);
  if (!face) {
    // Logged once: every later face of this font goes to the default font.
    Log::Error("Font: cannot open '" + regular_.string() + "': " + why + "; using the default font");
    regularBroken_ = true;
    // The substitute is cached by the default font, not in this font's faces_.
    return Fallback(pixelSize, bold, italic);
  }
  face->Touch();
  faces_.emplace(key, face);
  // The new face is safe from this pass: the local pointer holds it too, so its count is above 1.
  DropUnused();
  return face;
}

// Lists existing files in order of preference, without duplicates: paths set in code, the
// environment, the settings file, then system folders. Nothing is opened here, so a damaged file
// can still be listed.
std::vector<std::filesystem::path> Font::DefaultCandidates(bool bold) {
  std::vector<std::filesystem::path> out;
  auto add = [&](const std::filesystem::path& p) {
    if (IsFile(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  };
  const DefaultPaths& d = Defaults();
  add(bold ? d.bold : d.regular);
  if (const char* env = std::getenv(bold ? "PATHPAW_FONT_BOLD" : "PATHPAW_FONT"); env) add(env);
  add(FromSettings(bold ? "bold" : "regular"));
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
    add(std::filesystem::path(dir) / name);
  return out;
}

std::filesystem::path Font::FindDefaultFile(bool bold) {
  const auto all = DefaultCandidates(bold);
  // The explicit paths of SetDefaultPaths are not part of this search.
  const DefaultPaths& d = Defaults();
  for (const auto& p : all)
    if (p != (bold ? d.bold : d.regular)) return p;
  return {};
}

void Font::SetDefaultPaths(std::filesystem::path regular, std::filesystem::path bold) {
  DefaultPaths& d = Defaults();
  d.regular = std::move(regular);
  d.bold = std::move(bold);
  // Fonts already handed out live on with their holders; the next call to Default searches again.
  d.font.reset();
  d.searched = false;
}

std::shared_ptr<Font> Font::Default() {
  DefaultPaths& d = Defaults();
  if (d.font) return d.font;
  if (d.searched) return nullptr;
  d.searched = true;
  // A setting that names no file is passed over, and said so.
  for (const char* var : {"PATHPAW_FONT", "PATHPAW_FONT_BOLD"})
    if (const char* env = std::getenv(var); env && !IsFile(env))
      Log::Warning(std::string(var) + " names '" + env + "', which is not a file; it is not used");
  // The first candidate that opens and draws; each damaged one is reported.
  auto pick = [](bool bold) -> std::filesystem::path {
    for (const auto& p : DefaultCandidates(bold)) {
      std::string why;
      // Opens each candidate at 16 pixels only as a trial; the face is closed again at once.
      if (Open(p, 16, false, false, why)) return p;
      Log::Error("Font: cannot use '" + p.string() + "' as the default font: " + why);
    }
    return {};
  };
  std::filesystem::path regular = pick(false);
  if (regular.empty()) {
    Log::Error("Font: DejaVu Sans not found; set PATHPAW_FONT or settings/fonts.json (install fonts-dejavu-core)");
    return nullptr;
  }
  // An empty bold path is acceptable: Face then synthesises bold from the regular file.
  d.font = std::make_shared<Font>(std::move(regular), pick(true));
  return d.font;
}
