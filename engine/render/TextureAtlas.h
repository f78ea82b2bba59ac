#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Color32.h"

#include "engine/math/Rect.h"

class Texture;
class Texture2D;

// Small images copied into one big texture, so that 2D draws of different
// sprites, text lines and icons share a draw call and the fragment shader
// samples a single texture. Only plain images qualify: a Texture2D of at
// most MaxEntry pixels a side, clamped, bilinear, without mipmaps. Each
// entry has a one-pixel border copied from its edges, so bilinear sampling
// at the edge reads what clamping would. When the page is full it is
// emptied and refilled as images are drawn again, at most once in
// ResetInterval frames; meanwhile images that find no room are not placed
// (they draw on their own). The page lives on the GPU only: its contents
// come from the entries, so no CPU copy is kept.
class TextureAtlas {
 public:
  static constexpr int PageSize = 2048;
  static constexpr int MaxEntry = 512;
  static constexpr int64_t ResetInterval = 60;

  TextureAtlas();
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  static bool Qualifies(const Texture* texture);
  // Where the texture lies in the page (uv rectangle), adding or refreshing
  // it; false if it does not qualify or cannot be placed. When the page must
  // be emptied, beforeReset runs first (draws using older places must go out).
  bool Place(Texture2D& texture, Rect& uv, const std::function<void()>& beforeReset);
  Texture& page() { return *page_; }
  void Clear();
  // The renderer calls this at the start of every frame.
  void NextFrame() { ++frame_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    int x, y, w, h;  // inner rectangle in page pixels
    uint32_t version;
  };
  bool Allocate(int w, int h, int& x, int& y);
  void Upload(const Texture2D& t, const Entry& e);

  std::unique_ptr<Texture> page_;
  std::unordered_map<uint64_t, Entry> entries_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int64_t frame_ = 0, lastReset_ = -ResetInterval;
  std::vector<Color32> uploadBuffer_;  // kept: uploads recur as glyphs are added
};
