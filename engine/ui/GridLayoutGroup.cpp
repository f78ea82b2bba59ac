/*
 * Arranges children as a grid of equal cells. The two Calculate passes turn the child count, the
 * constraint and the padding into the size the group asks for. The two SetLayout passes then write
 * to the children, first the sizes and then the positions. A flexible grid reads the group's
 * current width to find its row count, so the width has to be settled before the vertical
 * calculation runs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace {
// Rounds up, so a partly filled line counts as a whole one: 7 children in lines of 3 give (7 + 2)
// / 3 = 3. A divisor of zero or less gives 0 instead of dividing.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::FitCount(float length, int axis) const {
  const float cell = axis == 0 ? cellSize_.x : cellSize_.y;
  const float gap = axis == 0 ? spacing_.x : spacing_.y;
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  if (cell + gap <= 0.0f) return INT_MAX;
  // n cells have only n - 1 gaps, so one gap is added before dividing: a length of 320 without
  // padding, cells of 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from
  // losing a cell to rounding.
  const float n = std::floor((length - pad + gap + 0.001f) / (cell + gap));
  // Cast only values in range: a huge rectangle must not overflow the int.
  return n < 1.0f ? 1 : n > 1e9f ? 1000000000 : static_cast<int>(n);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, constraintCount_);
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  }
  const float pad = static_cast<float>(padding_.horizontal());
  const float step = cellSize_.x + spacing_.x;
  // The last column has no gap after it, so one spacing comes off: 3 columns of 100 with gaps of
  // 10 need 330 - 10 = 320, plus the padding.
  SetLayoutInputForAxis(pad + step * minColumns - spacing_.x, pad + step * preferredColumns - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    minRows = CeilDiv(count, constraintCount_);
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    const RectTransform* rt = rectTransform();
    const int columns = FitCount(rt ? rt->rect().width : 0.0f, 0);
    minRows = CeilDiv(count, columns);
  }
  const float space = static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Sizes first, every cell the same; the vertical pass places them.
  for (RectTransform* child : rectChildren()) {
    const Vector2 amin = child->anchorMin(), amax = child->anchorMax();
    // Anchors and sizes are written only when they differ, so a child that is already right is
    // left untouched.
    if (amin.x != 0.0f || amin.y != 1.0f || amax.x != 0.0f || amax.y != 1.0f) child->SetAnchors({0, 1}, {0, 1});
    const Vector2 sd = child->sizeDelta();
    if (sd.x != cellSize_.x || sd.y != cellSize_.y) child->SetSizeDelta(cellSize_);
  }
}

// Places both axes in one pass, because a child's index yields its column and row together.
void GridLayoutGroup::SetLayoutVertical() {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  // Leaving here also keeps the clamps below valid, as their upper bound must not be under 1.
  if (count == 0) return;
  const Rect r = rt->rect();
  int columns = 1, rows = 1;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    columns = constraintCount_;
    rows = std::max(1, CeilDiv(count, columns));
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    rows = constraintCount_;
    columns = std::max(1, CeilDiv(count, rows));
  } else {
    columns = FitCount(r.width, 0);
    rows = FitCount(r.height, 1);
  }
  // The corner's value holds two flags: the remainder is 1 for the right side, the quotient 1 for
  // the lower side. LowerLeft (2) gives 0 and 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int perLine, actualX, actualY;
  if (startAxis_ == GridAxis::Horizontal) {
    perLine = columns;
    // The cells really used, not those that would fit: 5 children with room for 3 columns and 4
    // rows use 3 by 2. That block is what gets aligned and mirrored.
    actualX = std::clamp(columns, 1, count);
    actualY = std::clamp(rows, 1, CeilDiv(count, perLine));
  } else {
    perLine = rows;
    actualY = std::clamp(rows, 1, count);
    actualX = std::clamp(columns, 1, CeilDiv(count, perLine));
  }
  const float needX = actualX * cellSize_.x + (actualX - 1) * spacing_.x;
  const float needY = actualY * cellSize_.y + (actualY - 1) * spacing_.y;
  const float startX = GetStartOffset(0, needX);
  const float startY = GetStartOffset(1, needY);
  for (int i = 0; i < count; ++i) {
    int x = startAxis_ == GridAxis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis_ == GridAxis::Horizontal ? i / perLine : i % perLine;
    // Mirrors within the used block: with 3 columns, column 0 becomes column 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[i], 0, startX + (cellSize_.x + spacing_.x) * x, cellSize_.x);
    SetChildAlongAxis(children[i], 1, startY + (cellSize_.y + spacing_.y) * y, cellSize_.y);
  }
}
