/*
 * Holds an image in memory, bottom row first, and moves it between encoded files, pixel edits and
 * a GL texture. The pixels live in one of two arrays picked by single(): bare alpha bytes, read
 * back as white with that alpha, or full Color32 values. Resize and LoadImage replace the contents
 * and mark the texture dirty; SetPixel, SetPixels32 and Fill change the array and drop the cached
 * opacity answer without marking it dirty. Image files run top row first, so rows are flipped on
 * the way in and out.
 */
#include "engine/render/Texture2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/GL.h"

namespace {
// SDL_RWops that appends to a byte vector (SDL has no growable memory stream).
struct VectorSink {
  std::vector<uint8_t>* out;
  size_t pos = 0;
};
Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size()); }
// The position may move past the end, which SinkWrite fills in later; a target before the start
// returns -1 and leaves the position alone.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->pos) : static_cast<Sint64>(s->out->size());
  Sint64 p = base + offset;
  if (p < 0) return -1;
  s->pos = static_cast<size_t>(p);
  return p;
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
  auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  size_t n = size * num;
  // Grows only when the write runs past the end, so seeking back overwrites in place. With 10
  // bytes held and the position at 15, writing 4 makes 19, and bytes 10 to 14 become zero.
  if (s->pos + n > s->out->size()) s->out->resize(s->pos + n);
  std::memcpy(s->out->data() + s->pos, ptr, n);
  s->pos += n;
  return num;
}
// Frees the SDL_RWops alone; the sink and its vector are locals of EncodePNG.
int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

// An empty result stands for failure: a size that is not positive, a pixel count other than width
// x height, or an SDL error.
std::vector<uint8_t> EncodePNG(int width, int height, std::span<const Color32> pixels) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return out;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return out;
  // Bottom row first in memory, top row first in the file.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(height - 1 - y) * s->pitch,
                pixels.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
  VectorSink sink{&out};
  SDL_RWops* rw = SDL_AllocRW();
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  // The 1 makes SDL_image close rw, which ends in SinkClose, so rw is not freed here. On failure
  // the partly written bytes are dropped so that callers see an empty result.
  if (IMG_SavePNG_RW(s, rw, 1) != 0) {
    Log::Error(std::string("PNG encoding failed: ") + IMG_GetError());
    out.clear();
  }
  SDL_FreeSurface(s);
  return out;
}

bool WritePNG(const std::filesystem::path& file, int width, int height, std::span<const Color32> pixels) {
  auto bytes = EncodePNG(width, height, pixels);
  if (bytes.empty()) {
    Log::Error("cannot encode " + file.string() + " as PNG");
    return false;
  }
  // Through a temporary file: a full disk must not cut an older picture
  // of the same name to what fitted.
  try {
    AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception& e) {
    Log::Error("cannot write " + file.string());
    Log::Debug(e.what());
    return false;
  }
  return true;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
  Resize(width, height);
}

// The old contents are not kept: every pixel becomes transparent. Negative sizes count as 0.
void Texture2D::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const size_t n = static_cast<size_t>(width_) * height_;
  if (single()) {
    alpha_.assign(n, 0);
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<Color32>().swap(pixels_);
  } else {
    pixels_.assign(n, Color32(0, 0, 0, 0));
  }
  MarkDirty();
}

// Coordinates outside are clamped to the nearest edge pixel: in a 4 wide image x = 9 reads column
// 3. An empty image returns early, as there would be no valid range to clamp to.
Color32 Texture2D::GetPixel32(int x, int y) const {
  if (width_ <= 0 || height_ <= 0) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = static_cast<size_t>(y) * width_ + x;
  return single() ? Color32(255, 255, 255, alpha_[i]) : pixels_[i];
}

// The scan over the pixels is kept until version() moves on. Edits that leave the version as it is
// set opaqueVersion_ to 0 instead, which differs from the version's starting value of 1, so the
// next call scans again. An empty image is not opaque, though all_of would say true for it.
bool Texture2D::IsOpaque() const {
  if (opaqueVersion_ != version()) {
    opaqueVersion_ = version();
    opaque_ = width_ > 0 && height_ > 0 &&
              (single() ? std::all_of(alpha_.begin(), alpha_.end(), [](uint8_t a) { return a == 255; })
                        : std::all_of(pixels_.begin(), pixels_.end(), [](Color32 c) { return c.a == 255; }));
  }
  return opaque_;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  if (!single()) return pixels_;
  std::vector<Color32> out(alpha_.size());
  for (size_t i = 0; i < alpha_.size(); ++i) out[i] = Color32(255, 255, 255, alpha_[i]);
  return out;
}
Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

// Unlike GetPixel32, a point outside is ignored rather than clamped.
void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  opaqueVersion_ = 0;
  const size_t i = static_cast<size_t>(y) * width_ + x;
  if (single())
    alpha_[i] = Color32(c).a;
  else
    pixels_[i] = Color32(c);
}

// Takes one colour for each pixel, bottom row first; a wrong count is logged and changes nothing.
// An alpha-only texture keeps just the alpha.
void Texture2D::SetPixels32(std::span<const Color32> px) {
  if (px.size() != static_cast<size_t>(width_) * height_) {
    Log::Error("SetPixels32: " + std::to_string(px.size()) + " pixels given for a " + std::to_string(width_) + "x" +
               std::to_string(height_) + " texture");
    return;
  }
  opaqueVersion_ = 0;
  if (single())
    for (size_t i = 0; i < px.size(); ++i) alpha_[i] = px[i].a;
  else
    std::copy(px.begin(), px.end(), pixels_.begin());
}

void Texture2D::Fill(const Color& c) {
  opaqueVersion_ = 0;
  if (single())
    std::fill(alpha_.begin(), alpha_.end(), Color32(c).a);
  else
    std::fill(pixels_.begin(), pixels_.end(), Color32(c));
}

// Takes the size from the image. The members are touched only once decoding and conversion have
// succeeded, so a false return leaves the old picture in place.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* img = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!img) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(img);
  if (!rgba) return false;
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<size_t>(width_) * height_);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be wider than its pixels, and to flip: in an
  // image 3 high, file row 0 lands in row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(width_) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  // pixels_ served only as a decoding buffer here; its alpha is kept and the memory released.
  if (single()) {
    alpha_.resize(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) alpha_[i] = pixels_[i].a;
    std::vector<Color32>().swap(pixels_);
  }
  MarkDirty();
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  return single() ? EncodePNG(width_, height_, GetPixels32()) : EncodePNG(width_, height_, pixels_);
}

// Null either way, but a file that cannot be opened is silent while one that cannot be decoded is
// logged.
std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto t = std::make_shared<Texture2D>(0, 0);
  if (!t->LoadImage(bytes)) {
    std::string msg = file.string();  // built in steps: GCC 12 misreads a chained + here (-Wrestrict)
    msg.insert(0, 1, '\'');
    msg += "' is not a readable image: ";
    msg += IMG_GetError();
    Log::Error(msg);
    return nullptr;
  }
  return t;
}

// Made on first call and shared by every caller, so an edit to it would show wherever it is used.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->Fill(Color::white());
    return t;
  }();
  return white;
}

// EnsureName comes first because the GL calls after it act on the bound texture.
void Texture2D::Upload() {
  EnsureName();
  // Rows are packed without padding. Under an alignment of 8 left by other code, a row of 3 pixels
  // (12 bytes) would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Alpha8 goes up as RGBA so that it samples exactly as white with that alpha.
  const std::vector<Color32> expanded = single() ? GetPixels32() : std::vector<Color32>();
  const std::vector<Color32>& px = single() ? expanded : pixels_;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.empty() ? nullptr : px.data());
  if (mipChain_ && width_ > 0 && height_ > 0) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Without a mipmap filter GL would sample the base level only and ignore the levels just made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filterMode_ == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  }
}
