#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

class Batch2D;
class Camera;

// Debug drawing in world space for developers: lines in the current colour,
// mapped by the current matrix, gathered during a frame, drawn over each
// camera's view while shown, and dropped at the end of the frame. Hidden by
// default; gathering costs nothing then.
class Gizmos {
 public:
  struct Line {
    Vector3 from, to;
    Color color;
  };

  static Color color();
  static void SetColor(Color c);
  static const Matrix4x4& matrix();
  static void SetMatrix(const Matrix4x4& m);

  static void DrawLine(Vector3 from, Vector3 to);
  // The rectangle of a box in its xy plane.
  static void DrawWireCube(Vector3 center, Vector3 size);
  // A circle in the xy plane.
  static void DrawWireSphere(Vector3 center, float radius);

  static bool shown();
  static void SetShown(bool on);
  static const std::vector<Line>& lines();
  // The renderer's side: each camera's lines, one pixel wide; then the frame's end.
  static void DrawFor(const Camera& camera, Batch2D& batch);
  static void EndFrame();
  // Colour white, matrix identity, nothing gathered, hidden.
  static void Reset();
};
