/*
 * Turns a stream of positions into polylines and measures, divides, searches and moves them.
 * BeginDraw seeds the working buffer, Drawing or DrawingSimple inserts samples before the live
 * point, and EndDraw copies the used part into the completed list and empties the buffer by
 * resetting its count. Initialize must come before sampling. The index-based queries pick the
 * buffer or a completed stroke and hand it to static versions that work on any point span. Counts,
 * not vector sizes, decide which points and strokes are valid.
 */
#include "game/play/DrawPositionData.h"

#include <cfloat>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"
#include "game/toolkit/Vector3Extensions.h"

namespace Velta::Utilities::Draw {

namespace {
constexpr int InitialCapacity = 512;
constexpr float MaxSamplesPerStep = 16777216.0f;

// The polyline queries fail without a message when there is nothing to query.
[[noreturn]] void NoPoints() { throw std::exception(); }

// Guards against reading past the span. Counts below one pass here, so callers deal with them
// first.
void CheckCount(std::span<const Vector3> array, int count) {
  if (count > static_cast<int>(array.size()))
    throw std::out_of_range("count " + std::to_string(count) + " exceeds the " + std::to_string(array.size()) +
                            " points given");
}

float Distance(Vector3 a, Vector3 b) { return std::sqrt(Vector3Extensions::MagnitudeNotSqrt(b - a)); }

// Compares by value: 0 equals -0, and NaN equals nothing.
bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

// The vector is sized, not just reserved, because points are written by index and growth doubles
// the current size.
DrawPositionData::DrawPositionData() : drawPositionArray_(InitialCapacity) {}

void DrawPositionData::Initialize(float drawUpdateDistance) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(drawUpdateDistance > 0.00001f) || std::isinf(drawUpdateDistance))
    throw std::invalid_argument("Initialize: the spacing must be a finite value above 0.00001, not " +
                                std::to_string(drawUpdateDistance));
  drawUpdateDistance_ = drawUpdateDistance;
  drawUpdateDistance2_ = drawUpdateDistance * drawUpdateDistance;
}

// Only the counts are cleared. Old points and strokes stay in memory, but the index checks no
// longer reach them.
void DrawPositionData::AllReset() {
  drawPositionCount_ = 0;
  drawCounter_ = 0;
}

void DrawPositionData::AddDrawPosition(Vector3 p) {
  if (drawPositionCount_ + 1 >= static_cast<int>(drawPositionArray_.size()))
    drawPositionArray_.resize(drawPositionArray_.size() * 2);
  drawPositionArray_[drawPositionCount_] = p;
  ++drawPositionCount_;
}

void DrawPositionData::InsertDrawPosition(int index, Vector3 p) {
  // index is count - 1, so this also guarantees room for count + 1 points.
  if (index + 1 >= static_cast<int>(drawPositionArray_.size()))
    drawPositionArray_.resize(drawPositionArray_.size() * 2);
  // Copies from the end downwards so no point is overwritten before it has moved. With index at
  // count - 1, only the live point shifts.
  for (int i = drawPositionCount_; i > index; --i) drawPositionArray_[i] = drawPositionArray_[i - 1];
  drawPositionArray_[index] = p;
  ++drawPositionCount_;
}

// Sampling reads entry count - 2 as the last fixed sample and overwrites entry count - 1, so a
// stroke needs both from the start.
void DrawPositionData::BeginDraw(Vector3 p) {
  AddDrawPosition(p);
  AddDrawPosition(p);
}

void DrawPositionData::CheckCanSample() const {
  // The squared spacing starts at 0 while the plain one starts at 0.1, so only the squared one
  // reveals that Initialize has not run.
  if (drawUpdateDistance2_ <= 0.0f) throw std::logic_error("DrawPositionData: Initialize comes before Drawing");
  if (drawPositionCount_ < 2) throw std::logic_error("DrawPositionData: Drawing needs a BeginDraw first");
}

bool DrawPositionData::Drawing(Vector3 p) {
  CheckCanSample();
  // A wild point (a bad world mapping) must not fill memory with samples.
  // Squared, like the sampling itself: no root in the common case.
  const float reach2 = Vector3Extensions::MagnitudeNotSqrt(p - drawPositionArray_[drawPositionCount_ - 2]);
  // Both sides are squared. With a spacing of 0.1 the limit is about 1.68 million units.
  if (reach2 > drawUpdateDistance2_ * (MaxSamplesPerStep * MaxSamplesPerStep))
    throw std::length_error("Drawing: " + std::to_string(std::sqrt(reach2)) + " units in one step is too far to sample");
  bool added = false;
  for (;;) {
    // Each pass starts from the sample just inserted. With spacing 1, a last sample at x = 0 and p
    // at 2.5, it adds 1 and 2, then stops because 0.5 is left; the live point becomes 2.5.
    const Vector3 prev = drawPositionArray_[drawPositionCount_ - 2];
    const Vector3 diff = p - prev;
    const float d2 = Vector3Extensions::MagnitudeNotSqrt(diff);
    // The negated test also ends the loop when the distance is NaN.
    if (!(d2 >= drawUpdateDistance2_)) break;
    const float d = std::sqrt(d2);
    const Vector3 dir = d > 0.00001f ? diff / d : Vector3::zero();
    const Vector3 sample = prev + dir * drawUpdateDistance_;
    // Far from the origin one spacing can be below the float step, and the
    // chain would stand still for ever; the live point takes the rest.
    if (SameBits(sample, prev)) break;
    InsertDrawPosition(drawPositionCount_ - 1, sample);
    added = true;
  }
  drawPositionArray_[drawPositionCount_ - 1] = p;
  return added;
}

bool DrawPositionData::DrawingSimple(Vector3 p) {
  CheckCanSample();
  bool added = false;
  const Vector3 prev = drawPositionArray_[drawPositionCount_ - 2];
  if (Vector3Extensions::MagnitudeNotSqrt(p - prev) >= drawUpdateDistance2_) {
    // At most one sample is added per call, however long the step. p is then both the last fixed
    // sample and the live point until the next call.
    InsertDrawPosition(drawPositionCount_ - 1, p);
    added = true;
  }
  drawPositionArray_[drawPositionCount_ - 1] = p;
  return added;
}

void DrawPositionData::EndDraw() {
  ++drawCounter_;
  // Resizing to the new count also drops strokes left over from before AllReset: after five old
  // strokes, the first new one shrinks the list to one and overwrites that entry.
  resultDrawPositionArray_.resize(drawCounter_);
  resultDrawPositionArray_.back().assign(drawPositionArray_.begin(), drawPositionArray_.begin() + drawPositionCount_);
  drawPositionCount_ = 0;
}

const std::vector<Vector3>& DrawPositionData::Completed(int index) const {
  if (index < 0 || index >= drawCounter_)
    throw std::out_of_range("DrawPositionData: no stroke " + std::to_string(index) + " (" +
                            std::to_string(drawCounter_) + " completed)");
  // The reference can be invalidated by a later EndDraw, which resizes the outer vector.
  return resultDrawPositionArray_[index];
}

const std::vector<Vector3>& DrawPositionData::GetPositions(int index) const {
  return InProgress(index) ? drawPositionArray_ : Completed(index);
}

int DrawPositionData::GetPositionCount(int index) const {
  return InProgress(index) ? drawPositionCount_ : static_cast<int>(Completed(index).size());
}

// Recomputed from all points on each call, so the index versions of Lerp and LerpSplit walk the
// stroke once for the length and again for the points.
float DrawPositionData::GetLength(int index) const {
  const std::vector<Vector3>& points = GetPositions(index);
  const int n = GetPositionCount(index);
  float length = 0.0f;
  for (int i = 0; i + 1 < n; ++i) length += Distance(points[i], points[i + 1]);
  return length;
}

Vector3 DrawPositionData::Lerp(int index, float t) const {
  return Lerp(GetPositions(index), GetPositionCount(index), GetLength(index), t);
}

Vector3 DrawPositionData::Lerp(std::span<const Vector3> a, int count, float length, float t) {
  if (count <= 0) NoPoints();
  CheckCount(a, count);
  if (count == 1 || t <= 0.0f) return a[0];
  if (t >= 1.0f) return a[count - 1];
  // d is the distance still to go. For x = 0, 3, 7 and t 0.5 it starts at 3.5, drops to 0.5 after
  // the first segment, and gives 3 + 4 * 0.125 = 3.5.
  float d = length * t;
  for (int i = 0; i + 1 < count; ++i) {
    const float s = Distance(a[i], a[i + 1]);
    if (d <= s) {
      const float f = s > 0.0f ? Mathf::Clamp01(d / s) : 0.0f;
      return a[i] + (a[i + 1] - a[i]) * f;
    }
    d -= s;
  }
  // Reached when rounding leaves a little of d after the last segment.
  return a[count - 1];
}

void DrawPositionData::LerpSplit(int index, int splitCount, const SplitCallback& callback) const {
  LerpSplit(splitCount, GetPositions(index), GetPositionCount(index), GetLength(index), callback);
}

void DrawPositionData::LerpSplit(int splitCount, std::span<const Vector3> a, int count, float length,
                                 const SplitCallback& callback) {
  if (count < 1) return;
  CheckCount(a, count);
  callback(0, a[0]);
  if (splitCount < 1 || count == 1) return;
  if (splitCount > 1) {
    if (count == 2 && Vector3Extensions::MagnitudeNotSqrt(a[0] - a[1]) < 9.9999994e-11f) {
      for (int k = 1; k < splitCount; ++k) callback(k, a[0]);
    } else {
      const float step = length / static_cast<float>(splitCount);
      // acc is the distance from the start of the current segment, and i never goes back, so all
      // splits share one pass. For x = 0, 1, 4 and four splits, step is 1: k = 1 gives 1, then acc
      // becomes 2 - 1 = 1 in the second segment, giving 2, and k = 3 gives 3.
      float acc = 0.0f;
      int i = 1;
      for (int k = 1; k < splitCount; ++k) {
        acc += step;
        while (i < count) {
          const float s = Distance(a[i - 1], a[i]);
          if (s >= acc) {
            const float f = s > 0.0f ? acc / s : 0.0f;
            callback(k, a[i - 1] + (a[i] - a[i - 1]) * f);
            break;
          }
          acc -= s;
          ++i;
        }
      }
    }
  }
  // Passes the stored end point itself, free of accumulated rounding.
  callback(splitCount, a[count - 1]);
}

Vector3 DrawPositionData::NearestPointOnLinesSegment(int index, Vector3 p) const {
  return NearestPointOnLinesSegment(GetPositions(index), GetPositionCount(index), p);
}

Vector3 DrawPositionData::NearestPointOnLinesSegment(std::span<const Vector3> a, int count, Vector3 p) {
  if (count <= 0) NoPoints();
  CheckCount(a, count);
  if (count == 1) return a[0];
  Vector3 best = p;
  float bestD = FLT_MAX;
  for (int i = 0; i + 1 < count; ++i) {
    const Vector3 q = NearestPointOnLineSegment(a[i + 1], a[i], p);
    const float d = Vector3Extensions::MagnitudeNotSqrt(q - p);
    // Squared distances are enough for comparing, and the strict test keeps the earliest segment
    // on a tie.
    if (d < bestD) {
      best = q;
      bestD = d;
    }
  }
  return best;
}

Vector3 DrawPositionData::NearestPointOnLineSegment(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 ab = b - a;
  const float length = std::sqrt(Vector3Extensions::MagnitudeNotSqrt(ab));
  const Vector3 u = length > 0.00001f ? ab / length : Vector3::zero();
  // Clamping the projection keeps the result on the segment: from (0, 0) to (4, 0), p = (6, 3)
  // projects to 6 and returns (4, 0). A segment too short to have a direction returns a.
  const float s = Mathf::Clamp(Vector3::Dot(p - a, u), 0.0f, length);
  return a + u * s;
}

void DrawPositionData::MoveShift(int index, Vector3 diff) {
  // The stroke in progress has index drawCounter_, so it is refused here.
  if (index < 0 || index >= drawCounter_)
    throw std::out_of_range("MoveShift: stroke " + std::to_string(index) + " is not completed");
  for (Vector3& p : resultDrawPositionArray_[index]) p += diff;
}

void DrawPositionData::MoveShiftZeroOrigin(int index) {
  const std::vector<Vector3>& stroke = Completed(index);
  if (stroke.empty()) throw std::out_of_range("MoveShiftZeroOrigin: stroke " + std::to_string(index) + " is empty");
  // The negated start is passed by value, so it stays fixed while the loop changes the point it
  // came from.
  MoveShift(index, -stroke.front());
}

}  // namespace Velta::Utilities::Draw
