#pragma once
#include <memory>

#include "engine/render/Mesh.h"

class MeshExtensions {
 public:
  // A new mesh with the vertices, triangles, uv, normals, colours and tangents of mesh.
  static std::shared_ptr<Mesh> Copy(const Mesh& mesh);
};
