#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Rect.h"

class Texture2D;
struct _TTF_Font;

// One rasterised glyph: where it sits in its atlas page and how it is placed
// relative to the pen (pixels; x from the pen, top from the baseline, up).
struct Glyph {
  int page = -1;  // -1: nothing to draw (a space)
  Rect uv;
  float x = 0, top = 0, width = 0, height = 0;
  float advance = 0;
};

// A font at one pixel size and style, with the atlas pages its glyphs are
// drawn into as they are first needed.
class FontFace {
 public:
  // Shared pages of closed faces, handed on to the font's next faces.
  using PagePool = std::vector<std::shared_ptr<Texture2D>>;
  static constexpr size_t MaxSparePages = 8;

  FontFace(_TTF_Font* font, bool synthBold, bool italic, std::shared_ptr<PagePool> spares = nullptr);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // negative, below the baseline
  int lineSkip() const { return lineSkip_; }
  int height() const { return height_; }
  // False when the font opened but cannot draw a glyph it says it has (a
  // damaged file often opens and then fails here).
  bool CanRender() const;
  const Glyph& GetGlyph(uint32_t codepoint);
  float Kerning(uint32_t previous, uint32_t codepoint) const;
  Texture2D* page(int index) const;
  // Marks the face as used now: the font keeps recently used faces longest,
  // and never lets one go in the frame it was used in (its pages may still
  // be queued for drawing).
  void Touch();
  long long lastFrame() const { return lastFrame_; }
  unsigned long long lastUse() const { return lastUse_; }

  // Small pages: a face usually needs only a few dozen glyphs, and each page
  // takes its own place in the shared 2D atlas.
  static constexpr int PageSize = 256;
  static constexpr int MaxPageSize = 2048;

 private:
  // Finds room for a w x h glyph: its page and corner there.
  bool Place(int w, int h, int& page, int& x, int& y);

  _TTF_Font* font_;
  std::shared_ptr<PagePool> spares_;
  int ascent_ = 0, descent_ = 0, lineSkip_ = 0, height_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture2D>> pages_;
  int shelfPage_ = -1;  // the page the shelves fill
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  long long lastFrame_ = -1;
  unsigned long long lastUse_ = 0;
};

// A TrueType font file (and optionally its bold cut). Faces are opened per
// pixel size and style on first use and shared by whoever draws with them
// (layouts hold the faces their glyphs point into). When a new face opens,
// faces nobody holds are let go, all but the KeptUnused most recently used
// and those used in the current frame, so text animated through many sizes
// does not pile up fonts and glyph pages. Without a bold file, bold is
// synthesised from the regular one.
class Font : public Asset {
 public:
  explicit Font(std::filesystem::path regular, std::filesystem::path bold = {});
  ~Font() override;

  const std::filesystem::path& path() const { return regular_; }
  // A face of this font's file; when the file cannot be opened or drawn
  // with, the reason is logged once and the default font's face is used
  // instead (null only when that one fails too). A damaged bold file gives
  // way to bold drawn from the regular one.
  std::shared_ptr<FontFace> Face(int pixelSize, bool bold, bool italic = false);
  // Faces open now, held or not.
  int faceCount() const { return static_cast<int>(faces_.size()); }
  // Unheld faces kept for a quick return to a recent size.
  static constexpr int KeptUnused = 4;

  // DejaVu Sans, looked for at run time: the paths in $PATHPAW_FONT and
  // $PATHPAW_FONT_BOLD, else the "regular"/"bold" paths of the content
  // setting settings/fonts.json, else the usual system folders; the first
  // of these that opens and draws. Null, with an error logged once, when
  // none is found.
  static std::shared_ptr<Font> Default();
  // Replaces the default font (a setting applied in code); empty paths restore the search.
  static void SetDefaultPaths(std::filesystem::path regular, std::filesystem::path bold = {});
  // The file the search above finds, or empty.
  static std::filesystem::path FindDefaultFile(bool bold);

 private:
  // Opens the file at a size: the face, or null with the reason.
  static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int pixelSize, bool synthBold, bool italic,
                                        std::string& why, std::shared_ptr<FontFace::PagePool> spares = nullptr);
  static std::vector<std::filesystem::path> DefaultCandidates(bool bold);
  std::shared_ptr<FontFace> Fallback(int pixelSize, bool bold, bool italic);
  // Closes the faces nobody holds beyond the few kept (see above).
  void DropUnused();

  std::filesystem::path regular_, bold_;
  std::map<std::tuple<int, bool, bool>, std::shared_ptr<FontFace>> faces_;
  bool regularBroken_ = false, boldBroken_ = false;
  std::shared_ptr<FontFace::PagePool> sparePages_;
};
