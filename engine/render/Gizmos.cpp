/*
 * Keeps one process-wide list of debug lines and turns it into thin quads when a camera asks. The
 * shapes break down into DrawLine calls, which store end points already mapped by the matrix plus
 * a copy of the colour, so a later SetMatrix or SetColor leaves gathered lines alone. DrawFor does
 * not empty the list, so several cameras can draw the same lines; EndFrame must come after the
 * last of them.
 */
#include "engine/render/Gizmos.h"

#include <cmath>

#include "engine/render/Batch2D.h"
#include "engine/render/Camera.h"

namespace {
struct State {
  Color color = Color::white();
  Matrix4x4 matrix = Matrix4x4::identity();
  std::vector<Gizmos::Line> lines;
  bool shown = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

Color Gizmos::color() { return S().color; }
void Gizmos::SetColor(Color c) { S().color = c; }
const Matrix4x4& Gizmos::matrix() { return S().matrix; }
void Gizmos::SetMatrix(const Matrix4x4& m) { S().matrix = m; }
bool Gizmos::shown() { return S().shown; }
void Gizmos::SetShown(bool on) { S().shown = on; }
const std::vector<Gizmos::Line>& Gizmos::lines() { return S().lines; }

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
  State& s = S();
  if (!s.shown) return;
  s.lines.push_back({s.matrix.MultiplyPoint3x4(from), s.matrix.MultiplyPoint3x4(to), s.color});
}

void Gizmos::DrawWireCube(Vector3 c, Vector3 size) {
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vector3 a{c.x - hx, c.y - hy, c.z}, b{c.x + hx, c.y - hy, c.z}, d{c.x + hx, c.y + hy, c.z},
      e{c.x - hx, c.y + hy, c.z};
  DrawLine(a, b);
  DrawLine(b, d);
  DrawLine(d, e);
  DrawLine(e, a);
}

void Gizmos::DrawWireSphere(Vector3 c, float radius) {
  constexpr int kSegments = 24;
  // Each step turns 15 degrees; the last ends on a full turn and so closes the circle.
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 6.2831855f * static_cast<float>(i) / kSegments;
    const float a1 = 6.2831855f * static_cast<float>(i + 1) / kSegments;
    DrawLine({c.x + radius * std::cos(a0), c.y + radius * std::sin(a0), c.z},
             {c.x + radius * std::cos(a1), c.y + radius * std::sin(a1), c.z});
  }
}

void Gizmos::DrawFor(const Camera& camera, Batch2D& batch) {
  const State& s = S();
  if (!s.shown || s.lines.empty() || !camera.orthographic) return;
  // One pixel of this camera in world units.
  const float px = 2.0f * camera.orthographicSize / static_cast<float>(std::max(1, camera.pixelHeight()));
  // With orthographicSize 5 and a height of 1000 pixels, px is 0.01 and n reaches 0.005 to either
  // side.
  for (const Line& l : s.lines) {
    Vector3 d = l.to - l.from;
    // A line along z has no length in xy, so it takes a fixed sideways offset instead of a
    // division by zero.
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const Vector3 n = len > 0.0f ? Vector3(-d.y / len, d.x / len, 0.0f) * (px * 0.5f) : Vector3(px * 0.5f, 0, 0);
    const Vector3 corners[4] = {l.from - n, l.from + n, l.to + n, l.to - n};
    batch.DrawQuad(corners, Rect(0, 0, 1, 1), Color32(l.color), nullptr);
  }
}

void Gizmos::EndFrame() { S().lines.clear(); }

void Gizmos::Reset() { S() = State{}; }
