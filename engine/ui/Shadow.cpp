/*
 * Makes drop shadows and rims by multiplying a graphic's own mesh. Each ModifyMesh turns
 * effectDistance into a list of offsets for AddCopies, which grows the vertex, index and run
 * arrays in place and writes one recoloured block per offset ahead of the original.
 */
#include "engine/ui/Shadow.h"

#include "engine/ui/UIMesh.h"

void Shadow::AddCopies(UIMesh& mesh, const Vector2* offsets, int count, Color color, bool useGraphicAlpha) {
  // In place, so the mesh keeps its storage from frame to frame: the graphic
  // moves to the last block and the copies fill the blocks before it, so it
  // draws on top of them.
  const size_t nv = mesh.vertices.size(), ni = mesh.indices.size(), nr = mesh.runs.size();
  const size_t blocks = static_cast<size_t>(count) + 1;
  mesh.vertices.resize(nv * blocks);
  mesh.indices.resize(ni * blocks);
  mesh.runs.resize(nr * blocks);
  const size_t lastV = nv * count, lastI = ni * count, lastR = nr * count;
  for (size_t i = nv; i-- > 0;) mesh.vertices[lastV + i] = mesh.vertices[i];
  // Indices are absolute, so they move with their vertices: with 4 vertices and 4 copies the last
  // block starts at vertex 16 and index 2 becomes 18.
  for (size_t i = ni; i-- > 0;) mesh.indices[lastI + i] = mesh.indices[i] + static_cast<uint32_t>(lastV);
  for (size_t i = nr; i-- > 0;) mesh.runs[lastR + i] = {mesh.runs[i].firstIndex + lastI, mesh.runs[i].texture};
  for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
    for (size_t i = 0; i < nv; ++i) {
      const UIVertex& v = mesh.vertices[lastV + i];
      Color c = color;
      if (useGraphicAlpha) c.a = color.a * v.color.a;
      mesh.vertices[k * nv + i] = {v.position + offsets[k], v.uv, c};
    }
    // Unsigned arithmetic wraps, so adding this shift moves an index down: for block 0 and lastV
    // 16, 18 comes back to 2.
    const uint32_t shift = static_cast<uint32_t>(k * nv) - static_cast<uint32_t>(lastV);
    for (size_t i = 0; i < ni; ++i) mesh.indices[k * ni + i] = mesh.indices[lastI + i] + shift;
    for (size_t i = 0; i < nr; ++i)
      mesh.runs[k * nr + i] = {mesh.runs[lastR + i].firstIndex - lastI + k * ni, mesh.runs[lastR + i].texture};
  }
}

void Shadow::ModifyMesh(UIMesh& mesh) {
  const Vector2 d = effectDistance_;
  AddCopies(mesh, &d, 1, effectColor_, useGraphicAlpha_);
}

void Outline::ModifyMesh(UIMesh& mesh) {
  const Vector2 d = effectDistance_;
  const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  AddCopies(mesh, offsets, 4, effectColor_, useGraphicAlpha_);
}
