#include "engine/ui/Shadow.h"

#include "engine/ui/UIMesh.h"

void Shadow::AddCopies(UIMesh& mesh, const Vector2* offsets, int count, Color color, bool useGraphicAlpha) {
  const std::vector<UIVertex> original = mesh.vertices;
  const std::vector<uint32_t> originalIndices = mesh.indices;
  const std::vector<UIMesh::Run> originalRuns = mesh.runs;
  UIMesh out;
  out.vertices.reserve(original.size() * (count + 1));
  out.indices.reserve(originalIndices.size() * (count + 1));
  // Copies first, so the graphic itself draws on top of them.
  auto copyRuns = [&](size_t indexBase) {
    for (const auto& r : originalRuns) out.runs.push_back({indexBase + r.firstIndex, r.texture});
  };
  for (int k = 0; k < count; ++k) {
    copyRuns(out.indices.size());
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    for (const UIVertex& v : original) {
      Color c = color;
      if (useGraphicAlpha) c.a = color.a * v.color.a;
      out.vertices.push_back({v.position + offsets[k], v.uv, c});
    }
    for (uint32_t i : originalIndices) out.indices.push_back(base + i);
  }
  copyRuns(out.indices.size());
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  for (const UIVertex& v : original) out.vertices.push_back(v);
  for (uint32_t i : originalIndices) out.indices.push_back(base + i);
  mesh = std::move(out);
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
