/*
 * Draws one texture over a whole target with a shared full-size quad. Blit first flushes queued 2D
 * work, then binds the target, applies the material, writes its own uniforms over the material's,
 * and sets depth, scissor and blend state before drawing. It returns without drawing when there is
 * no context, target or usable material.
 */
#include "engine/render/Graphics.h"

#include <memory>

#include "engine/math/Matrix4x4.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace {
// The whole target in clip space, uv 0..1 from the bottom left.
Mesh& FullQuad() {
  static std::shared_ptr<Mesh> quad = [] {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
  }();
  return *quad;
}

Material* CopyMaterial() {
  static std::shared_ptr<Material> copy;
  // A failed lookup is not remembered, so the next call tries again; a copy that has lost its
  // shader is rebuilt.
  if (!copy || !copy->shader()) {
    auto shader = Shader::Find("Unlit");
    if (!shader) return nullptr;
    copy = std::make_shared<Material>(shader);
    copy->SetHidden(true);
  }
  return copy.get();
}
}  // namespace

void Graphics::Blit(Texture& source, RenderTexture* destination, Material* material, BlitBlend blend) {
  if (!GraphicsDevice::available()) return;
  RenderSystem* rs = RenderSystem::Current();
  if (rs) rs->batch().Flush();  // whatever was queued belongs to the target before
  if (destination) {
    if (!destination->BindAsTarget()) return;
    glViewport(0, 0, destination->width(), destination->height());
  } else if (rs) {
    rs->BindEffectDestination();
  } else {
    return;
  }
  Material* m = material ? material : CopyMaterial();
  if (!m || !m->Apply(1)) return;  // unit 0 is the source
  Shader& s = *m->shader();
  const Matrix4x4 identity = Matrix4x4::identity();
  // The quad is already in clip space, so both matrices must leave it unchanged.
  if (int loc = s.UniformLocation("_ViewProj"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, identity.data());
  if (int loc = s.UniformLocation("_Model"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, identity.data());
  // A GL program keeps its uniforms between draws, so without this an earlier tint could colour
  // the copy.
  if (!m->HasValue("_Color"))
    if (int loc = s.UniformLocation("_Color"); loc >= 0) glUniform4f(loc, 1, 1, 1, 1);
  // This comes after Apply so that source wins over a _MainTex held by the material.
  source.Bind(0);
  if (int loc = s.UniformLocation("_MainTex"); loc >= 0) glUniform1i(loc, 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_SCISSOR_TEST);
  if (blend == BlitBlend::Replace) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Red 1 at alpha 0.5 on an empty target: the first pass makes red 1, the second gives 1 * 0.5
    // + 1 * 0.5 = 1 with alpha 0.5. The second pass alone would leave red at 0.5. On an opaque
    // target the first pass adds nothing.
    if (blend == BlitBlend::Over) {
      // First the colour alone into the see-through part, alpha untouched;
      // the plain blend after it then keeps that colour there.
      glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      FullQuad().Draw();
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  FullQuad().Draw();
}
