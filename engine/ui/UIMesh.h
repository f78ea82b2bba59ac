#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

struct UIVertex {
  Vector2 position;  // element-local, canvas units
  Vector2 uv;
  Color color;
};

class Texture;

// The triangles a graphic draws, built fresh for each frame. Most graphics
// draw with one texture (their mainTexture); a text spread over several atlas
// pages switches texture with SetTexture, which applies to the triangles
// added after it.
class UIMesh {
 public:
  struct Run {
    size_t firstIndex;
    Texture* texture;
  };

  void Clear() {
    vertices.clear();
    indices.clear();
    runs.clear();
  }
  void SetTexture(Texture* t) {
    if (!runs.empty() && runs.back().firstIndex == indices.size()) {
      runs.back().texture = t;
      return;
    }
    if (!runs.empty() && runs.back().texture == t) return;
    runs.push_back({indices.size(), t});
  }
  uint32_t AddVertex(Vector2 position, Vector2 uv, Color color) {
    vertices.push_back({position, uv, color});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const UIVertex (&v)[4]) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const auto& x : v) vertices.push_back(x);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
  }
  // An axis-aligned rectangle with a uv rectangle mapped onto it.
  void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    AddQuad({{{x0, y0}, {u0, v0}, c}, {{x0, y1}, {u0, v1}, c}, {{x1, y1}, {u1, v1}, c}, {{x1, y0}, {u1, v0}, c}});
  }

  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Run> runs;  // empty: the graphic's mainTexture throughout
};
