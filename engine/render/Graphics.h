#pragma once

class Material;
class RenderTexture;
class Texture;

// Replace overwrites the target. Alpha blends over it by the shader's
// alpha. Over does the same, except that where the target is see-through
// it takes the source's colour, not a darkened one: right for a target that
// is later drawn as an image with its own alpha.
enum class BlitBlend { Replace, Alpha, Over };

// Full-target draws for effects.
class Graphics {
 public:
  // Draws source over the whole of destination (null: the final target of
  // the camera whose effects run, else the screen) with material, or as a
  // plain copy without one. The material's shader gets source as "_MainTex";
  // it sees uv 0..1 across the target.
  static void Blit(Texture& source, RenderTexture* destination, Material* material = nullptr,
                   BlitBlend blend = BlitBlend::Replace);
};
