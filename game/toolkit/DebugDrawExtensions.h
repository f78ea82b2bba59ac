#pragma once
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Gizmos.h"

class DebugDrawExtensions {
 public:
  // Runs action with the debug-draw colour set to color, then puts the old one back.
  static void ChangeColor(Color color, const std::function<void()>& action) {
    struct Restore {
      Color saved = Gizmos::color();
      ~Restore() { Gizmos::SetColor(saved); }  // also when action throws
    } restore;
    Gizmos::SetColor(color);
    action();
  }
  // Runs action with the debug-draw matrix set to node's world position,
  // rotation and scale, then puts the old one back.
  static void ChangeMatrix(const Transform& node, const std::function<void()>& action) {
    struct Restore {
      Matrix4x4 saved = Gizmos::matrix();
      ~Restore() { Gizmos::SetMatrix(saved); }
    } restore;
    Gizmos::SetMatrix(Matrix4x4::TRS(node.position(), node.rotation(), node.lossyScale()));
    action();
  }
};
