#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Velta::Utilities::Draw {

// A stored stroke as plain 2D points.
struct DrawPositionsData {
  std::vector<Vector2> drawPositions;

  template <class F>
  static void Fields(F& f) {
    f.Add("drawPositions", &DrawPositionsData::drawPositions);
  }
};

// Records finger strokes as polylines of evenly spaced samples and answers
// geometric questions about them.
//
// The stroke in progress lives in a working buffer (room for 512 points,
// doubled when short): entries 0 .. count-2 are fixed samples, entry count-1
// is the live point, the latest finger position. Completed strokes are exact
// copies, indices 0 .. drawCounter-1; the stroke in progress has index
// drawCounter. An index that names neither throws std::out_of_range.
class DrawPositionData {
 public:
  using SplitCallback = std::function<void(int, const Vector3&)>;

  DrawPositionData();

  // Sets the sample spacing. It must be above 0.00001 (std::invalid_argument
  // otherwise, the old spacing kept): sampling advances one spacing per sample.
  void Initialize(float drawUpdateDistance);
  // Forgets all strokes; the completed-stroke list is cut back by the next EndDraw.
  void AllReset();
  // Appends p twice: the first fixed sample and the live point.
  void BeginDraw(Vector3 p);
  // Extends the stroke with samples one spacing apart, stepping toward p;
  // p becomes the live point. True when a sample was added. Throws
  // std::logic_error before Initialize or outside a stroke, and
  // std::length_error (adding nothing) for a step of over 2^24 spacings.
  bool Drawing(Vector3 p);
  // The same with the finger positions themselves as samples, when at least
  // one spacing from the last one.
  bool DrawingSimple(Vector3 p);
  // Completes the stroke in progress as an exact-size copy.
  void EndDraw();

  // Strokes including the one in progress.
  int DrawCount() const { return drawPositionCount_ > 0 ? drawCounter_ + 1 : drawCounter_; }
  // For the stroke in progress the working buffer itself, of which only the
  // first GetPositionCount(index) entries belong to the stroke.
  const std::vector<Vector3>& GetPositions(int index) const;
  int GetPositionCount(int index) const;
  float GetLength(int index) const;

  // The point at fraction t of the length; throws when there are no points.
  Vector3 Lerp(int index, float t) const;
  static Vector3 Lerp(std::span<const Vector3> array, int count, float length, float t);
  // callback(k, point) at k / splitCount of the length for k = 0 .. splitCount,
  // the exact end points first and last.
  void LerpSplit(int index, int splitCount, const SplitCallback& callback) const;
  static void LerpSplit(int splitCount, std::span<const Vector3> array, int count, float length,
                        const SplitCallback& callback);
  // The point of the polyline nearest to p; throws when there are no points.
  Vector3 NearestPointOnLinesSegment(int index, Vector3 p) const;
  static Vector3 NearestPointOnLinesSegment(std::span<const Vector3> array, int count, Vector3 p);

  // Moves every point of a completed stroke.
  void MoveShift(int index, Vector3 diff);
  // Moves a completed, non-empty stroke so that it starts at the origin.
  void MoveShiftZeroOrigin(int index);

  float drawUpdateDistance() const { return drawUpdateDistance_; }
  float drawUpdateDistance2() const { return drawUpdateDistance2_; }
  const std::vector<Vector3>& drawPositionArray() const { return drawPositionArray_; }
  int drawPositionCount() const { return drawPositionCount_; }
  const std::vector<std::vector<Vector3>>& resultDrawPositionArray() const { return resultDrawPositionArray_; }
  int drawCounter() const { return drawCounter_; }

 private:
  void AddDrawPosition(Vector3 p);
  void InsertDrawPosition(int index, Vector3 p);
  static Vector3 NearestPointOnLineSegment(Vector3 a, Vector3 b, Vector3 p);
  bool InProgress(int index) const { return drawPositionCount_ > 0 && index == drawCounter_; }
  const std::vector<Vector3>& Completed(int index) const;
  void CheckCanSample() const;

  float drawUpdateDistance_ = 0.1f;
  float drawUpdateDistance2_ = 0.0f;
  std::vector<Vector3> drawPositionArray_;  // its size is the capacity
  int drawPositionCount_ = 0;
  std::vector<std::vector<Vector3>> resultDrawPositionArray_;
  int drawCounter_ = 0;
};

}  // namespace Velta::Utilities::Draw
