/*
 * Holds the settings of a layout that puts children into equal cells, and lists them in Fields
 * under their data names. The setters store a value and start no layout themselves, so a change
 * reaches the children when the layout overrides next run. Those overrides work per axis,
 * calculating the group's size before setting the children.
 */
#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

// The numbers matter: the layout takes the value % 2 as the right side and / 2 as the lower side,
// so reordering would mirror grids.
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
ENUM_NAMES(GridCorner, {GridCorner::UpperLeft, "UpperLeft"}, {GridCorner::UpperRight, "UpperRight"},
           {GridCorner::LowerLeft, "LowerLeft"}, {GridCorner::LowerRight, "LowerRight"});
// Horizontal fills a row before starting the next, Vertical a column.
enum class GridAxis { Horizontal = 0, Vertical = 1 };
ENUM_NAMES(GridAxis, {GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"});
// Flexible ignores constraintCount and works from the group's rectangle.
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
ENUM_NAMES(GridConstraint, {GridConstraint::Flexible, "Flexible"}, {GridConstraint::FixedColumnCount, "FixedColumnCount"},
           {GridConstraint::FixedRowCount, "FixedRowCount"});

// Children as equal cells of cellSize, spacing apart, filled from
// startCorner along startAxis. The column (or row) count is fixed by the
// constraint, or, when flexible, as many as fit in the group's rectangle.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s) { cellSize_ = s; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s) { spacing_ = s; }
  GridCorner startCorner() const { return startCorner_; }
  void SetStartCorner(GridCorner c) { startCorner_ = c; }
  GridAxis startAxis() const { return startAxis_; }
  void SetStartAxis(GridAxis a) { startAxis_ = a; }
  GridConstraint constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c) { constraint_ = c; }
  int constraintCount() const { return constraintCount_; }
  // At least 1, since the layout divides by this count when it turns an index into a row and
  // column.
  void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  template <class F>
  static void Fields(F& f) {
    LayoutGroup::Fields(f);
    f.Add("cellSize", &GridLayoutGroup::cellSize_);
    f.Add("spacing", &GridLayoutGroup::spacing_);
    f.Add("startCorner", &GridLayoutGroup::startCorner_);
    f.Add("startAxis", &GridLayoutGroup::startAxis_);
    f.Add("constraint", &GridLayoutGroup::constraint_);
    // Goes through the setter, so a count of 0 in the data becomes 1 too.
    f.Property("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::SetConstraintCount);
  }

 private:
  // How many cells fit along an axis of the given length (at least 1).
  int FitCount(float length, int axis) const;

  // Replaces each laid-out child's own size.
  Vector2 cellSize_{100.0f, 100.0f};
  // x is the gap between columns, y the gap between rows.
  Vector2 spacing_{0.0f, 0.0f};
  GridCorner startCorner_ = GridCorner::UpperLeft;
  GridAxis startAxis_ = GridAxis::Horizontal;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraintCount_ = 2;
};
