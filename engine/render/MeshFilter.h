#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  template <class F>
  static void Fields(F& f) {
    f.Add("mesh", &MeshFilter::mesh);
  }
};
