#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <vector>

#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture2D.h"

namespace {
// A texture whose storage is made on the GPU and filled there.
class AtlasPage : public Texture {
 public:
  explicit AtlasPage(int size) {
    width_ = size;
    height_ = size;
  }

 protected:
  void Upload() override {
    EnsureName();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
};
}  // namespace

TextureAtlas::TextureAtlas() : page_(std::make_unique<AtlasPage>(PageSize)) {}
TextureAtlas::~TextureAtlas() = default;

bool TextureAtlas::Qualifies(const Texture* texture) {
  auto* t = dynamic_cast<const Texture2D*>(texture);
  return t && t->width() > 0 && t->height() > 0 && t->width() <= MaxEntry && t->height() <= MaxEntry && !t->mipChain() &&
         t->wrapMode() == TextureWrapMode::Clamp && t->filterMode() == FilterMode::Bilinear;
}

void TextureAtlas::Clear() {
  entries_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
}

bool TextureAtlas::Allocate(int w, int h, int& x, int& y) {
  // Shelves: fill a row left to right; a taller item starts a new row.
  if (shelfX_ + w > PageSize) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > PageSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

void TextureAtlas::Upload(const Texture2D& t, const Entry& e) {
  // The image with a border of its own edge pixels.
  const int w = e.w + 2, h = e.h + 2;
  std::vector<Color32>& padded = uploadBuffer_;
  padded.resize(static_cast<size_t>(w) * h);
  if (const std::vector<Color32>& src = t.pixels(); src.size() == static_cast<size_t>(e.w) * e.h) {
    // RGBA rows copied whole, the border from their clamped ends.
    for (int y = 0; y < h; ++y) {
      const Color32* row = src.data() + static_cast<size_t>(std::clamp(y - 1, 0, e.h - 1)) * e.w;
      Color32* out = padded.data() + static_cast<size_t>(y) * w;
      out[0] = row[0];
      std::copy(row, row + e.w, out + 1);
      out[w - 1] = row[e.w - 1];
    }
  } else {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) padded[static_cast<size_t>(y) * w + x] = t.GetPixel32(x - 1, y - 1);  // clamped
  }
  ++GraphicsDevice::stats().atlasUploads;
  glBindTexture(GL_TEXTURE_2D, page_->nativeHandle());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, e.x - 1, e.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
}

bool TextureAtlas::Place(Texture2D& t, Rect& uv, const std::function<void()>& beforeReset) {
  if (!GraphicsDevice::available() || !Qualifies(&t)) return false;
  // A new context has an empty page: everything goes in again.
  static uint32_t pageGeneration = 0;
  if (pageGeneration != GraphicsDevice::generation()) {
    pageGeneration = GraphicsDevice::generation();
    Clear();
  }
  auto it = entries_.find(t.uid());
  if (it != entries_.end() && (it->second.w != t.width() || it->second.h != t.height())) {
    entries_.erase(it);  // resized: its old place is lost until the next reset
    it = entries_.end();
  }
  if (it == entries_.end()) {
    int x = 0, y = 0;
    if (!Allocate(t.width() + 2, t.height() + 2, x, y)) {
      // More images in use than the page holds would empty and refill it
      // every frame; until the interval is over the newcomer draws on its own.
      if (frame_ - lastReset_ < ResetInterval) return false;
      beforeReset();
      Clear();
      lastReset_ = frame_;
      ++GraphicsDevice::stats().atlasResets;
      if (!Allocate(t.width() + 2, t.height() + 2, x, y)) return false;
    }
    Entry e{x + 1, y + 1, t.width(), t.height(), t.version()};
    Upload(t, e);
    it = entries_.emplace(t.uid(), e).first;
  } else if (it->second.version != t.version()) {
    it->second.version = t.version();
    Upload(t, it->second);
  }
  const float s = 1.0f / PageSize;
  uv = Rect(it->second.x * s, it->second.y * s, it->second.w * s, it->second.h * s);
  return true;
}
