#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/physics/DebugLine.h"

class PhysicsWorld;

// The world as coloured segments for a debug overlay: shapes by body kind
// (triggers in their own colour), joints, contact points and normals.
class PhysicsDebugDraw {
 public:
  enum Flags : int {
    Shapes = 1,
    Joints = 2,
    Contacts = 4,
    CentersOfMass = 8,
    Bounds = 16,
    Default = Shapes | Joints | Contacts,
  };

  struct Palette {
    Color staticBody{0.5f, 0.9f, 0.5f, 1.0f};
    Color kinematicBody{0.5f, 0.5f, 0.9f, 1.0f};
    Color dynamicBody{0.9f, 0.7f, 0.7f, 1.0f};
    Color sleepingBody{0.6f, 0.6f, 0.6f, 1.0f};
    Color disabledBody{0.5f, 0.5f, 0.3f, 1.0f};
    Color trigger{1.0f, 0.85f, 0.2f, 1.0f};
    Color joint{0.5f, 0.8f, 0.8f, 1.0f};
    Color contactPoint{1.0f, 0.2f, 0.2f, 1.0f};
    Color contactNormal{1.0f, 1.0f, 0.4f, 1.0f};
    Color centerOfMass{0.9f, 0.3f, 0.9f, 1.0f};
    Color bounds{0.9f, 0.3f, 0.9f, 0.5f};
  };
  static const Palette& palette();

  // Appends to `out` (cleared first).
  static void Collect(const PhysicsWorld& world, std::vector<DebugLine>& out, int flags = Default);
  static std::vector<DebugLine> Collect(const PhysicsWorld& world, int flags = Default);

  static constexpr int kCircleSegments = 16;
};
