/*
 * Animates a mesh as ring waves on the CPU. Awake copies the mesh, gives every triangle corner its
 * own vertex and keeps the positions in vertices_. Update then rewrites each height from HeightAt,
 * uploads the positions and recomputes the normals; without a mesh it does nothing.
 */
#include "game/toolkit/PolyWave.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "game/toolkit/MeshExtensions.h"

namespace {
constexpr float TwoPi = 6.2831855f;
}

void PolyWave::Awake() {
  // Squared in place, so 0.75 becomes 0.5625; HeightAt expects the squared value, also from code
  // that sets the field later.
  waveLength = waveLength * waveLength;
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) {
    Log::Warning("PolyWave on '" + gameObject()->path() + "' has no mesh to move");
    return;
  }
  // Our own copy: a mesh shared with other objects must not wave along.
  mesh_ = MeshExtensions::Copy(*filter->mesh);
  filter->mesh = mesh_;
  mesh_->MarkDynamic();
  const auto& old = mesh_->vertices();
  const auto& triangles = mesh_->triangles();
  vertices_.resize(triangles.size());
  std::vector<int> indices(triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    vertices_[i] = old[static_cast<size_t>(triangles[i])];
    indices[i] = static_cast<int>(i);
  }
  // Colours and uv follow their corners; normals are recomputed below.
  auto perCorner = [&](const auto& attribute) {
    std::decay_t<decltype(attribute)> out;
    // An attribute that is absent or does not match the vertex count is left empty rather than
    // indexed out of bounds.
    if (attribute.size() != old.size()) return out;
    out.reserve(triangles.size());
    for (int t : triangles) out.push_back(attribute[static_cast<size_t>(t)]);
    return out;
  };
  auto uv = perCorner(mesh_->uv());
  auto colors = perCorner(mesh_->colors());
  auto tangents = perCorner(mesh_->tangents());
  // Clear must come after the per-corner copies, which read the mesh's old data.
  mesh_->Clear();
  mesh_->SetVertices(vertices_);
  mesh_->SetTriangles(std::move(indices));
  mesh_->SetUV(std::move(uv));
  mesh_->SetColors(std::move(colors));
  mesh_->SetTangents(std::move(tangents));
  mesh_->RecalculateBounds();
  mesh_->RecalculateNormals();
}

float PolyWave::HeightAt(float x, float z, float t) const {
  const Vector3& o = waveOriginPosition;
  // The vertex's own height is left out, so last frame's wave does not feed into this one.
  const float d2 = (x - o.x) * (x - o.x) + o.y * o.y + (z - o.z) * (z - o.z);
  // A zero wave length would make every phase NaN: the surface then rises
  // and falls as one.
  const float phase = waveLength > 0.0f ? TwoPi * std::fmod(d2, waveLength) / waveLength : 0.0f;
  return waveHeight * std::sin(TwoPi * waveFrequency * t + phase);
}

void PolyWave::Update() {
  if (!mesh_) return;
  const float t = Time::time();
  for (Vector3& v : vertices_) v.y = HeightAt(v.x, v.z, t);
  mesh_->SetVertices(vertices_);
  mesh_->RecalculateNormals();
}
