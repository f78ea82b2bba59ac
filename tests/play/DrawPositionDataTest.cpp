/*
 * Checks how a finger stroke is turned into evenly spaced points and how such polylines are
 * measured and queried. BeginDraw opens a stroke in a growing working buffer, Drawing or
 * DrawingSimple add samples while a live last point follows the finger, and EndDraw stores a copy
 * of exactly the used length. Stroke indices run through the completed strokes first and then the
 * one in progress. Sampling needs a valid Initialize and an open stroke; the static queries Lerp,
 * LerpSplit and NearestPointOnLinesSegment take any array together with a separate point count.
 */
#include "game/play/DrawPositionData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldList.h"

using Velta::Utilities::Draw::DrawPositionData;

namespace {
constexpr float kTol = 1e-5f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// For the stroke in progress GetPositions returns the whole working buffer, so only the first
// GetPositionCount entries are real points.
std::vector<Vector3> Points(const DrawPositionData& d, int index) {
  const auto& all = d.GetPositions(index);
  return std::vector<Vector3>(all.begin(), all.begin() + d.GetPositionCount(index));
}

// Initialize is what sets the squared spacing; without it Drawing throws.
DrawPositionData Made(float spacing = 0.1f) {
  DrawPositionData d;
  d.Initialize(spacing);
  return d;
}
}  // namespace

TEST(DrawPositionDataTest, FreshObjectHasTheDocumentedDefaults) {
  DrawPositionData d;
  EXPECT_FLOAT_EQ(d.drawUpdateDistance(), 0.1f);
  // The spacing has a default, but its square stays 0 until Initialize computes it, here 0.25 *
  // 0.25 = 0.0625.
  EXPECT_EQ(d.drawUpdateDistance2(), 0.0f);
  EXPECT_EQ(d.drawPositionArray().size(), 512u);
  EXPECT_EQ(d.drawPositionCount(), 0);
  EXPECT_EQ(d.drawCounter(), 0);
  EXPECT_TRUE(d.resultDrawPositionArray().empty());
  d.Initialize(0.25f);
  EXPECT_FLOAT_EQ(d.drawUpdateDistance2(), 0.0625f);
}

TEST(DrawPositionDataTest, DrawingStepsOneSpacingAtATimeTowardTheFinger) {
  DrawPositionData d = Made();
  d.BeginDraw({0, 0, 0});
  // From 0 toward 0.35 three full steps of 0.1 fit. The remaining 0.05 is too short for a sample
  // and is covered by the live point, which makes five points.
  EXPECT_TRUE(d.Drawing({0.35f, 0, 0}));
  const std::vector<Vector3> expected = {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {0.35f, 0, 0}};
  const auto got = Points(d, 0);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], expected[i]);
  EXPECT_NEAR(d.GetLength(0), 0.35f, kTol);

  // Moving the live point less than a spacing past the last sample adds nothing.
  EXPECT_FALSE(d.Drawing({0.39f, 0, 0}));
  EXPECT_EQ(d.GetPositionCount(0), 5);
  ExpectNear(d.GetPositions(0)[4], {0.39f, 0, 0});
}

TEST(DrawPositionDataTest, SamplesFollowTheDirectionOfEachNewFingerPosition) {
  DrawPositionData d = Made();
  d.BeginDraw({0, 0, 0});
  d.Drawing({0.15f, 0, 0});  // sample at 0.1
  // The new direction starts at the last fixed sample (0.1, 0), not at the old live point (0.15,
  // 0), which is overwritten.
  d.Drawing({0.1f, 0.25f, 0});  // from (0.1, 0) straight up: 0.1 and 0.2
  const auto got = Points(d, 0);
  ASSERT_EQ(got.size(), 5u);
  ExpectNear(got[1], {0.1f, 0, 0});
  ExpectNear(got[2], {0.1f, 0.1f, 0});
  ExpectNear(got[3], {0.1f, 0.2f, 0});
  ExpectNear(got[4], {0.1f, 0.25f, 0});
  // Every fixed step is exactly one spacing long.
  for (size_t i = 0; i + 2 < got.size(); ++i)
    EXPECT_NEAR(std::sqrt((got[i + 1] - got[i]).sqrMagnitude()), 0.1f, kTol) << i;
}

TEST(DrawPositionDataTest, DrawingAtTheStartPointAddsNothing) {
  DrawPositionData d = Made();
  d.BeginDraw({1, 2, 3});
  EXPECT_FALSE(d.Drawing({1, 2, 3}));
  // BeginDraw stores the start twice, as the fixed first point and as the live point, so a fresh
  // stroke has two points and length 0.
  EXPECT_EQ(d.GetPositionCount(0), 2);
  EXPECT_EQ(d.GetPositions(0)[0], d.GetPositions(0)[1]);
  EXPECT_EQ(d.GetLength(0), 0.0f);
}

TEST(DrawPositionDataTest, DrawingSimpleKeepsRawFingerPositionsOneSpacingApart) {
  DrawPositionData d = Made();
  d.BeginDraw({0, 0, 0});
  EXPECT_FALSE(d.DrawingSimple({0.05f, 0, 0}));
  EXPECT_EQ(d.GetPositionCount(0), 2);
  ExpectNear(d.GetPositions(0)[1], {0.05f, 0, 0});
  // Unlike Drawing, one call adds a single sample at the finger itself, with nothing filled in
  // between. The new sample and the live point therefore coincide at 0.35.
  EXPECT_TRUE(d.DrawingSimple({0.35f, 0, 0}));
  const auto got = Points(d, 0);
  ASSERT_EQ(got.size(), 3u);
  ExpectNear(got[1], {0.35f, 0, 0});
  ExpectNear(got[2], {0.35f, 0, 0});
}

TEST(DrawPositionDataTest, BufferDoublesAtThe512thAppendedPointWithoutLosingAny) {
  DrawPositionData d = Made();
  // Each BeginDraw without an EndDraw appends two more points to the same buffer, so 255 calls
  // give 510.
  for (int i = 0; i < 255; ++i) d.BeginDraw({static_cast<float>(i), 0, 0});
  EXPECT_EQ(d.drawPositionCount(), 510);
  d.BeginDraw({255, 0, 0});  // points 511 and 512
  EXPECT_EQ(d.drawPositionCount(), 512);
  // BeginDraw already doubles the buffer when the count reaches its size, while inserting a sample
  // waits until there is no free slot.
  EXPECT_EQ(d.drawPositionArray().size(), 1024u);
  // The points come in equal pairs, so index i holds the number of its call, i / 2 in integer
  // division.
  for (int i = 0; i < 512; ++i) EXPECT_EQ(d.GetPositions(0)[i].x, static_cast<float>(i / 2)) << i;
}

TEST(DrawPositionDataTest, LongStrokeGrowsTheBufferAndKeepsEverySample) {
  // Spacing and steps are powers of two, so every sample is exact.
  DrawPositionData d = Made(0.5f);
  d.BeginDraw({0, 0, 0});
  // 2000 samples along x, fed in finger steps of half a spacing.
  for (int i = 1; i <= 4001; ++i) d.Drawing({i * 0.25f, 0, 0});
  const int n = d.GetPositionCount(0);
  EXPECT_EQ(n, 2002);  // start, 2000 samples, live point
  EXPECT_EQ(d.drawPositionArray().size(), 2048u) << "512 doubled twice";
  // Stops before the live point, which does not lie on the grid of samples.
  for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(d.GetPositions(0)[i].x, i * 0.5f) << i;
  d.EndDraw();
  EXPECT_EQ(d.GetPositions(0).size(), 2002u) << "the completed copy has exactly its own length";
}

TEST(DrawPositionDataTest, InsertGrowsOnlyWhenTheBufferIsFull) {
  DrawPositionData d = Made(1.0f);
  d.BeginDraw({0, 0, 0});
  // Each call lands exactly one spacing past the last sample, and that distance already counts as
  // a full step. 510 samples plus the start and the live point make 512.
  for (int i = 1; i <= 510; ++i) d.Drawing({static_cast<float>(i), 0, 0});
  EXPECT_EQ(d.drawPositionCount(), 512);
  EXPECT_EQ(d.drawPositionArray().size(), 512u) << "512 points fit a 512 buffer";
  d.Drawing({511, 0, 0});
  EXPECT_EQ(d.drawPositionCount(), 513);
  EXPECT_EQ(d.drawPositionArray().size(), 1024u);
  for (int i = 0; i < 512; ++i) EXPECT_EQ(d.GetPositions(0)[i].x, static_cast<float>(i)) << i;
}

TEST(DrawPositionDataTest, StrokeCountsAndIndicesThroughTwoStrokes) {
  DrawPositionData d = Made();
  EXPECT_EQ(d.DrawCount(), 0);
  d.BeginDraw({0, 0, 0});
  d.Drawing({0.25f, 0, 0});
  EXPECT_EQ(d.DrawCount(), 1);
  EXPECT_EQ(d.GetPositions(0).size(), 512u) << "the stroke in progress is the working buffer";
  // The start, samples at 0.1 and 0.2, and the live point at 0.25.
  EXPECT_EQ(d.GetPositionCount(0), 4);
  // Same address: reading the stroke in progress makes no copy, so later drawing changes what the
  // reference shows.
  EXPECT_EQ(&d.GetPositions(0), &d.drawPositionArray());
  d.EndDraw();
  EXPECT_EQ(d.DrawCount(), 1);
  EXPECT_EQ(d.GetPositions(0).size(), 4u);
  d.BeginDraw({5, 5, 0});
  // The open stroke counts as well and takes the index after the completed one.
  EXPECT_EQ(d.DrawCount(), 2);
  EXPECT_EQ(d.GetPositionCount(1), 2);
  EXPECT_EQ(d.GetPositionCount(0), 4);
  d.EndDraw();
  EXPECT_EQ(d.resultDrawPositionArray().size(), 2u);
  EXPECT_EQ(d.drawPositionArray().size(), 512u) << "the working buffer keeps its capacity";
}

TEST(DrawPositionDataTest, AllResetLetsTheNextStrokeOverwriteTheFirst) {
  DrawPositionData d = Made();
  for (int s = 0; s < 3; ++s) {
    d.BeginDraw({static_cast<float>(s), 0, 0});
    d.EndDraw();
  }
  d.AllReset();
  EXPECT_EQ(d.DrawCount(), 0);
  EXPECT_THROW(d.GetPositions(0), std::out_of_range) << "old strokes are no longer addressable";
  d.BeginDraw({9, 9, 0});
  d.EndDraw();
  // Numbering starts again at 0, so the new stroke is the only one, not a fourth.
  ASSERT_EQ(d.resultDrawPositionArray().size(), 1u);
  ExpectNear(d.GetPositions(0)[0], {9, 9, 0});
}

TEST(DrawPositionDataTest, IndicesOutsideTheStrokesAreErrors) {
  DrawPositionData d = Made();
  d.BeginDraw({0, 0, 0});
  // Just index 0 exists here, so 1 is the first one past the end. Negative indices must be refused
  // as well.
  for (int index : {-1, 1, 7}) {
    EXPECT_THROW(d.GetPositions(index), std::out_of_range) << index;
    EXPECT_THROW(d.GetPositionCount(index), std::out_of_range) << index;
    EXPECT_THROW(d.GetLength(index), std::out_of_range) << index;
  }
  // The stroke in progress cannot be shifted.
  EXPECT_THROW(d.MoveShift(0, {1, 0, 0}), std::out_of_range);
  EXPECT_THROW(d.MoveShiftZeroOrigin(0), std::out_of_range);
}

TEST(DrawPositionDataTest, SamplingNeedsInitializeAndABegunStroke) {
  DrawPositionData fresh;
  // BeginDraw itself works without Initialize; the sampling calls are the ones that refuse.
  fresh.BeginDraw({0, 0, 0});
  EXPECT_THROW(fresh.Drawing({1, 0, 0}), std::logic_error) << "a zero squared spacing would loop for ever";
  EXPECT_THROW(fresh.DrawingSimple({1, 0, 0}), std::logic_error);
  DrawPositionData idle = Made();
  EXPECT_THROW(idle.Drawing({1, 0, 0}), std::logic_error);
  EXPECT_THROW(idle.DrawingSimple({1, 0, 0}), std::logic_error);
}

TEST(DrawPositionDataTest, InitializeRejectsSpacingsThatCannotAdvance) {
  // The limit lies between the rejected 0.00001 and the 0.00002 accepted below. NaN needs its own
  // care because every ordered comparison with it is false.
  const float bad[] = {0.0f, 0.00001f, -0.1f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()};
  for (float s : bad) {
    DrawPositionData d;
    // Sets a valid spacing first, to show that a refused call changes nothing.
    d.Initialize(0.5f);
    EXPECT_THROW(d.Initialize(s), std::invalid_argument) << s;
    EXPECT_EQ(d.drawUpdateDistance(), 0.5f) << "the old spacing stays";
  }
  DrawPositionData ok;
  EXPECT_NO_THROW(ok.Initialize(0.00002f));
}

TEST(DrawPositionDataTest, FarFromTheOriginSamplingStopsWhereFloatsCannotStep) {
  DrawPositionData d = Made(0.1f);
  d.BeginDraw({3e7f, 0, 0});  // float step here is 2: adding 0.1 changes nothing
  // The next sample would equal the last one, so stepping can make no progress and has to stop.
  // The live point still jumps to the finger.
  EXPECT_FALSE(d.Drawing({3e7f + 100.0f, 0, 0}));
  EXPECT_EQ(d.GetPositionCount(0), 2);
  ExpectNear(d.GetPositions(0)[1], {3e7f + 100.0f, 0, 0});
}

TEST(DrawPositionDataTest, AWildPointIsRefusedBeforeFillingMemory) {
  DrawPositionData d = Made(0.1f);
  d.BeginDraw({0, 0, 0});
  // A distance of 1e7 at spacing 0.1 would need about 100 million samples. The refusal comes
  // before anything is appended, so the count is still 2.
  EXPECT_THROW(d.Drawing({1e7f, 0, 0}), std::length_error);
  EXPECT_EQ(d.GetPositionCount(0), 2);
  EXPECT_TRUE(d.Drawing({0.25f, 0, 0})) << "the stroke goes on afterwards";
}

TEST(DrawPositionDataTest, LerpWalksArcLengthAcrossSegmentBoundaries) {
  const std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  struct Case {
    float t;
    Vector3 expected;
  };
  const Case cases[] = {
      {-1.0f, {0, 0, 0}}, {0.0f, {0, 0, 0}},   {0.25f, {0.5f, 0, 0}}, {0.5f, {1, 0, 0}},
      {0.75f, {1, 0.5f, 0}}, {1.0f, {1, 1, 0}}, {2.0f, {1, 1, 0}},
  };
  // The polyline has length 2, so t = 0.75 means arc length 1.5: all of the first segment and half
  // of the second. Values of t outside 0 to 1 are clamped to the ends.
  for (const Case& c : cases) ExpectNear(DrawPositionData::Lerp(pts, 3, 2.0f, c.t), c.expected);
  // A length longer than the polyline runs off the end: the last point.
  ExpectNear(DrawPositionData::Lerp(pts, 3, 10.0f, 0.9f), {1, 1, 0});
  // A zero-length segment on the way does not divide by zero.
  const std::vector<Vector3> dup = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  // Arc length 1 skips the empty first segment and lies half-way along the one of length 2.
  ExpectNear(DrawPositionData::Lerp(dup, 3, 2.0f, 0.5f), {1, 0, 0});
  // With a count of 1 only the first point is used, although the array holds three.
  ExpectNear(DrawPositionData::Lerp(dup, 1, 2.0f, 0.5f), {0, 0, 0});
}

TEST(DrawPositionDataTest, LerpOfARecordedStroke) {
  DrawPositionData d = Made();
  d.BeginDraw({0, 0, 0});
  d.Drawing({0.35f, 0, 0});
  // The length comes from the stroke itself: half of 0.35 is 0.175. It works the same before and
  // after EndDraw.
  ExpectNear(d.Lerp(0, 0.5f), {0.175f, 0, 0});
  d.EndDraw();
  ExpectNear(d.Lerp(0, 1.0f), {0.35f, 0, 0});
}

TEST(DrawPositionDataTest, QueriesWithoutPointsFailAndCountsBeyondTheArrayAreRefused) {
  const std::vector<Vector3> none;
  const std::vector<Vector3> two = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_THROW(DrawPositionData::Lerp(none, 0, 1.0f, 0.5f), std::exception);
  EXPECT_THROW(DrawPositionData::NearestPointOnLinesSegment(none, 0, {0, 0, 0}), std::exception);
  // Count and array are passed separately, so a count larger than the array has to be caught
  // before any element is read.
  EXPECT_THROW(DrawPositionData::Lerp(two, 3, 1.0f, 0.5f), std::out_of_range);
  EXPECT_THROW(DrawPositionData::NearestPointOnLinesSegment(two, 5, {0, 0, 0}), std::out_of_range);
  EXPECT_THROW(DrawPositionData::LerpSplit(2, two, 3, 1.0f, [](int, const Vector3&) {}), std::out_of_range);
}

namespace {
// Collects the callback's calls in order as pairs of step number and point. The length is a
// parameter of its own, so a test can pass one that does not fit the points.
std::vector<std::pair<int, Vector3>> Split(int splitCount, const std::vector<Vector3>& pts, float length) {
  std::vector<std::pair<int, Vector3>> calls;
  DrawPositionData::LerpSplit(splitCount, pts, static_cast<int>(pts.size()), length,
                              [&](int k, const Vector3& p) { calls.emplace_back(k, p); });
  return calls;
}
}  // namespace

TEST(DrawPositionDataTest, LerpSplitGivesEqualArcSteps) {
  // Splitting into 4 gives 5 calls, because both ends are reported: k runs from 0 to splitCount.
  const auto calls = Split(4, {{0, 0, 0}, {1, 0, 0}}, 1.0f);
  const std::vector<std::pair<int, Vector3>> expected = {
      {0, {0, 0, 0}}, {1, {0.25f, 0, 0}}, {2, {0.5f, 0, 0}}, {3, {0.75f, 0, 0}}, {4, {1, 0, 0}}};
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].first, expected[i].first);
    ExpectNear(calls[i].second, expected[i].second);
  }
}

TEST(DrawPositionDataTest, LerpSplitCarriesTheRemainderAcrossCorners) {
  // Steps of 0.5 over an L of two unit segments: the corner itself is k = 2.
  const auto calls = Split(4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2.0f);
  ASSERT_EQ(calls.size(), 5u);
  const Vector3 expected[] = {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(calls[k].first, k);
    ExpectNear(calls[k].second, expected[k]);
  }
  // Uneven segments: steps of 0.3 over lengths 0.2, 0.5, 0.5.
  const auto uneven = Split(4, {{0, 0, 0}, {0.2f, 0, 0}, {0.7f, 0, 0}, {1.2f, 0, 0}}, 1.2f);
  ASSERT_EQ(uneven.size(), 5u);
  for (int k = 0; k < 5; ++k) ExpectNear(uneven[k].second, {0.3f * k, 0, 0});
}

TEST(DrawPositionDataTest, LerpSplitDegenerateInputs) {
  struct Case {
    int splitCount;
    std::vector<Vector3> pts;
    std::vector<int> ks;
  };
  const Case cases[] = {
      {4, {}, {}},                                     // no points: no call
      {4, {{2, 0, 0}}, {0}},                           // one point: only the start
      {0, {{0, 0, 0}, {1, 0, 0}}, {0}},                // nothing to split
      {1, {{0, 0, 0}, {1, 0, 0}}, {0, 1}},             // just the two ends
      {3, {{5, 5, 0}, {5, 5, 0}}, {0, 1, 2, 3}},       // coinciding points
  };
  for (const Case& c : cases) {
    // Each row passes length 1, even the coinciding points whose real length is 0; all their steps
    // still get a call.
    const auto calls = Split(c.splitCount, c.pts, 1.0f);
    std::vector<int> ks;
    for (const auto& [k, p] : calls) ks.push_back(k);
    EXPECT_EQ(ks, c.ks) << "splitCount " << c.splitCount << ", " << c.pts.size() << " points";
  }
  // With length 0 as well, each step must give the shared point and not the NaN of a 0 / 0.
  for (const auto& [k, p] : Split(3, {{5, 5, 0}, {5, 5, 0}}, 0.0f)) ExpectNear(p, {5, 5, 0});
  // A length longer than the polyline: the walk runs out; those k get no call, the end still does.
  std::vector<int> ks;
  // The step is 3 / 4 = 0.75. k = 1 lies at 0.75, while k = 2 at 1.5 and k = 3 at 2.25 are past
  // the real end at 1.
  for (const auto& [k, p] : Split(4, {{0, 0, 0}, {1, 0, 0}}, 3.0f)) ks.push_back(k);
  EXPECT_EQ(ks, (std::vector<int>{0, 1, 4}));
}

TEST(DrawPositionDataTest, NearestPointOnThePolyline) {
  const std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  struct Case {
    Vector3 p;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0.5f, 0.2f, 0}, {0.5f, 0, 0}},   // above the first segment
      {{-1, -1, 0}, {0, 0, 0}},          // before the start
      {{2, 0.5f, 0}, {1, 0.5f, 0}},      // beside the second segment
      {{1.5f, 3, 0}, {1, 1, 0}},         // past the end
      {{1.5f, -0.5f, 0}, {1, 0, 0}},     // outside the corner
  };
  // The result is the closest point over both segments, each limited to its own ends. That is why
  // (1.5, -0.5), which lies outside both, gives the corner (1, 0).
  for (const Case& c : cases) ExpectNear(DrawPositionData::NearestPointOnLinesSegment(pts, 3, c.p), c.expected);
  const std::vector<Vector3> shortSeg = {{0, 0, 0}, {0.1f, 0, 0}};
  // The projection of x = 0.5 on the line lies far beyond the segment, so it is held at the end,
  // 0.1. With a count of 1 there is no segment and the point itself is returned.
  ExpectNear(DrawPositionData::NearestPointOnLinesSegment(shortSeg, 2, {0.5f, 0.2f, 0}), {0.1f, 0, 0});
  ExpectNear(DrawPositionData::NearestPointOnLinesSegment(shortSeg, 1, {0.5f, 0.2f, 0}), {0, 0, 0});
}

TEST(DrawPositionDataTest, MoveShiftZeroOriginMovesTheWholeStroke) {
  DrawPositionData d = Made();
  d.BeginDraw({3, 4, -10});
  d.Drawing({3.25f, 4, -10});
  // The stroke has to be completed first, since one in progress cannot be shifted.
  d.EndDraw();
  const auto before = Points(d, 0);
  d.MoveShiftZeroOrigin(0);
  const auto after = Points(d, 0);
  ASSERT_EQ(after.size(), before.size());
  // The first point is subtracted from each point in all three axes, z included, so the shape
  // stays the same.
  for (size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], before[i] + Vector3{-3, -4, 10});
  ExpectNear(after[0], {0, 0, 0});
  // The shift adds to the current position: the stroke starts at the origin by now, so it ends up
  // at (1, 1, 1).
  d.MoveShift(0, {1, 1, 1});
  ExpectNear(Points(d, 0)[0], {1, 1, 1});
}

TEST(DrawPositionDataTest, AnEmptyCompletedStrokeCannotBeMovedToTheOrigin) {
  DrawPositionData d = Made();
  d.EndDraw();  // nothing in progress: an empty stroke
  EXPECT_EQ(d.GetPositionCount(0), 0);
  EXPECT_EQ(d.GetLength(0), 0.0f);
  // Shifting no points is harmless, but moving to the origin needs a first point to measure from
  // and throws without one.
  EXPECT_NO_THROW(d.MoveShift(0, {1, 0, 0}));
  EXPECT_THROW(d.MoveShiftZeroOrigin(0), std::out_of_range);
}

TEST(DrawPositionDataTest, StoredStrokeRecordReadsItsPoints) {
  Velta::Utilities::Draw::DrawPositionsData data;
  ReadContext ctx;
  // Each point is stored as a two-number array; whole numbers such as -2 are read as floats too.
  FieldCodec<Velta::Utilities::Draw::DrawPositionsData>::Read(
      nlohmann::json::parse(R"({"drawPositions": [[0, 0], [1.5, -2]]})"), data, ctx);
  ASSERT_EQ(data.drawPositions.size(), 2u);
  EXPECT_EQ(data.drawPositions[1], (Vector2{1.5f, -2}));
}
