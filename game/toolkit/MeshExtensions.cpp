#include "game/toolkit/MeshExtensions.h"

std::shared_ptr<Mesh> MeshExtensions::Copy(const Mesh& mesh) {
  auto copy = std::make_shared<Mesh>();
  // Vertices before triangles: the triangle list is checked against them.
  copy->SetVertices(mesh.vertices());
  copy->SetTriangles(mesh.triangles());
  copy->SetUV(mesh.uv());
  copy->SetNormals(mesh.normals());
  copy->SetColors(mesh.colors());
  copy->SetTangents(mesh.tangents());
  copy->RecalculateBounds();
  return copy;
}
