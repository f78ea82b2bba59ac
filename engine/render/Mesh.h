#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Vector4.h"

// Triangles with per-vertex position, uv, normal, colour and tangent. The
// arrays are edited on the CPU; the GPU copy is refreshed at the next draw
// after any change. Missing per-vertex arrays default (uv 0, normal back
// toward the camera, white, tangent +x).
class Mesh : public Asset {
 public:
  Mesh() = default;
  ~Mesh() override;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void SetVertices(std::vector<Vector3> v);
  // Indices outside the vertex list are an error: the list is refused.
  bool SetTriangles(std::vector<int> t);
  void SetUV(std::vector<Vector2> uv);
  void SetNormals(std::vector<Vector3> n);
  void SetColors(std::vector<Color> c);
  void SetTangents(std::vector<Vector4> t);
  void Clear();

  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // Frequently rewritten (the buffer is reallocated as streaming).
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  // Draws every triangle with the bound program. False without a context.
  bool Draw();

 private:
  void Upload();
  void Release();

  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector4> tangents_;
  Bounds bounds_;
  bool dynamic_ = false;
  bool dirty_ = true;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, generation_ = 0;
};
