#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

enum class TextureFormat { RGBA32 = 0, ARGB32 = 1, RGB24 = 2, Alpha8 = 3 };

// An image held on the CPU and uploaded on first use after each Apply().
// Pixels are stored row by row from the bottom row up, so (0, 0) is the lower
// left corner, as texture coordinates have it. Alpha8 keeps one byte a pixel,
// the coverage of white (read and drawn as (1, 1, 1, a)); every other format
// is kept as RGBA8.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }

  Color GetPixel(int x, int y) const;  // clamped to the edges
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);  // outside the image: ignored
  void SetPixels32(std::span<const Color32> pixels);  // width*height, bottom row first
  // All pixels, bottom row first, in any format.
  std::vector<Color32> GetPixels32() const;
  // The RGBA8 store itself (empty for Alpha8).
  const std::vector<Color32>& pixels() const { return pixels_; }
  // Every pixel has alpha 255 (worked out once per content version).
  bool IsOpaque() const;
  void Fill(const Color& c);
  // Sends the pixels to the GPU at the next use.
  void Apply() { MarkDirty(); }
  void Resize(int width, int height);

  // Decodes PNG (or any SDL_image format) bytes into this texture, resizing
  // it. False, with the texture left as it was, when the bytes are not an image.
  bool LoadImage(std::span<const uint8_t> bytes);
  // The image as PNG bytes (empty on failure).
  std::vector<uint8_t> EncodeToPNG() const;

  static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& file);
  // A shared 4x4 opaque white texture (untextured drawing).
  static const std::shared_ptr<Texture2D>& whiteTexture();

 protected:
  void Upload() override;

 private:
  bool single() const { return format_ == TextureFormat::Alpha8; }

  std::vector<Color32> pixels_;
  std::vector<uint8_t> alpha_;  // Alpha8 only
  mutable uint32_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
  TextureFormat format_;
  bool mipChain_;
};

// Writes RGBA8 pixels (bottom row first) as a PNG file; false on failure,
// with the reason logged.
bool WritePNG(const std::filesystem::path& file, int width, int height, std::span<const Color32> pixels);
std::vector<uint8_t> EncodePNG(int width, int height, std::span<const Color32> pixels);
