#pragma once
#include "engine/core/Component.h"

class UIMesh;

// A component that changes the triangles of the graphic on its object
// (shadows, outlines) after the graphic has built them.
class BaseMeshEffect : public Behaviour {
 public:
  virtual void ModifyMesh(UIMesh& mesh) = 0;
};
