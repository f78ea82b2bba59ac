#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/DebugLine.h"

class PhysicsWorld;
class RenderSystem;

// F3 in the window build shows the physics world (shapes, joints, contacts)
// over the cameras' pictures.
class PhysicsDebugView : public EngineSystem {
 public:
  PhysicsDebugView(PhysicsWorld& world, RenderSystem& render);
  ~PhysicsDebugView() override;
  void PollInput() override;
  bool visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }

 private:
  PhysicsWorld& world_;
  RenderSystem& render_;
  int hook_ = 0;
  bool visible_ = false;
  std::vector<DebugLine> lines_;
};
