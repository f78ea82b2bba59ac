#pragma once
#include <optional>
#include <vector>

#include "engine/math/Rect.h"

class Canvas;
class Graphic;

// One graphic of a canvas as it is drawn this frame.
struct CanvasItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;   // the root canvas it draws with
  int depth = 0;              // drawing order over all canvases (higher is on top)
  float alpha = 1.0f;         // product of the canvas groups above
  bool blocksRaycasts = true;
  std::optional<Rect> clip;   // screen rectangle of the masks above, if any
};

// The graphics of the root canvases in drawing order: canvases by sorting
// order, then each canvas's hierarchy depth first, later siblings on top.
// Inactive objects, disabled graphics and nested canvases that sort on their
// own (drawn in their own turn) are left out.
std::vector<CanvasItem> CollectCanvasItems();
// The same into a list kept by the caller (its capacity is reused).
void CollectCanvasItems(std::vector<CanvasItem>& out);

// Intersection of two rectangles (empty when they do not overlap).
Rect IntersectRects(const Rect& a, const Rect& b);
