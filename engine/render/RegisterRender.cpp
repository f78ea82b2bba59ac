/*
 * Tells the asset catalog how to load images, sprites, shaders and materials, and puts the render
 * components into the component registry under their string names. Each asset type comes with its
 * file extensions and a loader and, except for materials, a function giving the size in bytes of a
 * loaded asset.
 */
#include "engine/render/RegisterRender.h"

#include <fstream>

#include "engine/assets/AssetCatalog.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

namespace {
// Computed from the dimensions, at one byte a pixel for Alpha8 and four for the rest, including a
// Texture that is no Texture2D: 64 x 64 gives 4096 or 16384. Widening before the multiplication
// keeps large images from overflowing int.
size_t PixelBytes(const Texture& t) {
  const auto* t2 = dynamic_cast<const Texture2D*>(&t);
  const size_t perPixel = t2 && t2->format() == TextureFormat::Alpha8 ? 1 : 4;
  return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * perPixel;
}
}  // namespace

void RegisterRenderAssetTypes(AssetCatalog& catalog) {
  auto texture = [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
    return Texture2D::FromFile(file);
  };
  // Decoded images and compiled shaders are kept a while after release:
  // decoding, uploading and compiling again cost more than the memory.
  auto textureSize = [](const Asset& a) { return PixelBytes(static_cast<const Texture&>(a)); };
  catalog.RegisterType<Texture2D>({".png", ".jpg"}, texture, textureSize);
  // A field of the base type is an image too. (The catalog cannot load one
  // address as another type while loading it, so each type decodes the file.)
  catalog.RegisterType<Texture>({".png", ".jpg"}, texture, textureSize);
  // A sprite loaded by file covers the whole image. Its size is that of the texture behind it, or
  // 0 without one; an image that fails to load gives a null asset.
  catalog.RegisterType<Sprite>(
      {".png", ".jpg"},
      [](const std::filesystem::path& file, const std::string&) {
        auto tex = Texture2D::FromFile(file);
        if (!tex) return std::shared_ptr<Asset>();
        const Rect whole(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        return std::static_pointer_cast<Asset>(Sprite::Create(tex, whole));
      },
      [](const Asset& a) {
        const auto& tex = static_cast<const Sprite&>(a).texture();
        return tex ? PixelBytes(*tex) : size_t{0};
      });
  // Read in binary so the source arrives byte for byte. The address "Shaders/Sprite" gives the
  // name "Sprite", and the size reported is the length of the source text.
  catalog.RegisterType<Shader>({".glsl"}, [](const std::filesystem::path& file, const std::string& address) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::shared_ptr<Asset>();
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The shader's name is its address below Shaders/.
    std::string name = address.rfind("Shaders/", 0) == 0 ? address.substr(8) : address;
    return std::static_pointer_cast<Asset>(std::make_shared<Shader>(name, std::move(text)));
  }, [](const Asset& a) { return static_cast<const Shader&>(a).source().size(); });
  catalog.RegisterType<Material>({".mat"}, [](const std::filesystem::path& file, const std::string& address) {
    return std::static_pointer_cast<Asset>(Material::FromFile(file, address));
  });
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  // Without an engine there is no catalog to fill yet; the RenderSystem constructor registers the
  // asset types as well, if an engine exists by then.
  if (Engine::HasCurrent()) RegisterRenderAssetTypes(Engine::Current().assets());
}
