/*
 * Draws one mesh immediately, between the batched 2D draws. It picks a material, flushes the
 * batch, applies the material, fills in uniforms the material leaves unset and sets depth and
 * blend state from the render queue.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Batch2D.h"
#include "engine/render/GL.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"

void MeshRenderer::Draw(RenderContext& ctx) {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  // Shared by all mesh renderers and built on first need; while "Unlit" cannot be found, the next
  // draw tries again.
  static std::shared_ptr<Material> fallback;
  Material* m = ctx.replacement ? ctx.replacement : material_.get();
  if (!m) {
    if (!fallback || !fallback->shader()) {
      auto shader = Shader::Find("Unlit");
      if (!shader) return;
      fallback = std::make_shared<Material>(shader);
    }
    m = fallback.get();
  }
  // Sprites queued so far must reach GL before the program and state change, or they would land on
  // top of this mesh.
  ctx.batch.Flush();
  if (!m->Apply(0)) return;
  Shader& s = *m->shader();
  if (int loc = s.UniformLocation("_ViewProj"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, ctx.viewProj.data());
  const Matrix4x4 model = transform()->localToWorldMatrix();
  if (int loc = s.UniformLocation("_Model"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, model.data());
  if (!m->HasValue("_Color"))
    if (int loc = s.UniformLocation("_Color"); loc >= 0) glUniform4f(loc, 1, 1, 1, 1);
  if (!m->HasValue("_MainTex"))
    if (int loc = s.UniformLocation("_MainTex"); loc >= 0) {
      Texture2D::whiteTexture()->Bind(0);
      glUniform1i(loc, 0);
    }
  const bool opaque = m->renderQueue() < 2500;
  if (opaque) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  } else {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage builds up: 0.5 over 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDisable(GL_SCISSOR_TEST);
  filter->mesh->Draw();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}
