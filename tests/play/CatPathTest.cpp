#include "game/play/CatPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using V = std::vector<Vector3>;

void ExpectPoints(const V& actual, const V& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f) << "point " << i;
  }
}

float Length(const V& p) { return CatPath::CalcLength(p); }

struct SplitCase {
  const char* name;
  V path;
  float t;
  Vector3 backRight;
  V head;
  V tail;
};

class CatPathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CatPathSplit, CutsAtArcLength) {
  const SplitCase& c = GetParam();
  V head{{9, 9, 9}}, tail{{9, 9, 9}};  // stale contents must go
  CatPath::Split(c.path.data(), static_cast<int>(c.path.size()), Length(c.path), c.t, c.backRight, head, tail);
  SCOPED_TRACE(c.name);
  ExpectPoints(head, c.head);
  ExpectPoints(tail, c.tail);
}

const Vector3 kRight{1, 0, 0};
const V kLine{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, CatPathSplit,
    ::testing::Values(
        // At t = 0 the head is the offset point and the origin; the tail is the whole path.
        SplitCase{"start", kLine, 0.0f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}}, kLine},
        // At t = 1 the head is the whole path behind the offset point. The cut
        // lands exactly on the last point, which the walk turns into a tail of
        // zero length: that end point twice.
        SplitCase{"end", kLine, 1.0f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                  {{2, 0, 0}, {2, 0, 0}}},
        // Beyond the path nothing is left for the tail.
        SplitCase{"beyond", kLine, 1.5f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}},
        // A cut inside a segment belongs to both parts.
        SplitCase{"quarter", kLine, 0.25f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}},
                  {{0.5f, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        // A cut on a sample is not repeated in the tail.
        SplitCase{"onSample", kLine, 0.5f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}, {1, 0, 0}},
                  {{1, 0, 0}, {2, 0, 0}}},
        // The offset follows the back segment's axis.
        SplitCase{"turnedBack", kLine, 0.0f, Vector3{0, 1, 0}, {{0, -0.1f, 0}, {0, 0, 0}}, kLine},
        // Repeated samples collapse in the tail.
        SplitCase{"duplicates", V{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.0f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}},
                  {{0, 0, 0}, {1, 0, 0}}},
        // A bend: the cut runs up the second leg.
        SplitCase{"bend", V{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.75f, kRight,
                  {{-0.1f, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}}, {{1, 0.5f, 0}, {1, 1, 0}}},
        // One point: the head is the offset point and that point, no tail.
        SplitCase{"single", V{{0, 0, 0}}, 0.5f, kRight, {{-0.1f, 0, 0}, {0, 0, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatPath, SplitWithoutPointsLeavesOnlyTheOffsetPoint) {
  V head, tail;
  CatPath::Split(nullptr, 0, 0.0f, 0.5f, kRight, head, tail);
  ExpectPoints(head, {{-0.1f, 0, 0}});
  EXPECT_TRUE(tail.empty());
}

TEST(CatPath, HeadAndTailTogetherCoverThePath) {
  const V path{{0, 0, 0}, {0.3f, 0.1f, 0}, {0.5f, 0.6f, 0}, {0.2f, 1.4f, 0}, {-0.4f, 1.5f, 0}};
  const float length = Length(path);
  V head, tail;
  for (float t : {0.1f, 0.33f, 0.5f, 0.77f, 0.95f}) {
    CatPath::Split(path.data(), 5, length, t, kRight, head, tail);
    const V covered(head.begin() + 1, head.end());  // without the offset point
    EXPECT_NEAR(Length(covered), length * t, 1e-4f) << t;
    EXPECT_NEAR(Length(tail), length * (1.0f - t), 1e-4f) << t;
    EXPECT_EQ(head.back(), tail.front()) << t;
  }
}

TEST(CatPath, SplineOnTwoPointsReachesPastBothEndsAndSitsAtTheFront) {
  const V path{{0, 0, 0}, {1, 0, 0}};
  const CatPath::SplineEnds ends{{1, 0, 0}, {0, 1, 0}, {5, 5, 0}};
  V line;
  const auto pose = CatPath::UpdateSpline(path, ends, 0.1f, line);
  ASSERT_TRUE(pose.has_value());
  // Shifted by (4, 5): the last path point is the front's position.
  ExpectPoints(line, {{3.9f, 5, 0}, {4, 5, 0}, {5, 5, 0}, {5, 5.1f, 0}});
  ExpectPoints({pose->position, pose->up}, {{4, 5, 0}, {0, 1, 0}});
}

TEST(CatPath, SplineUpIsTheLeftHandNormalOfTheFirstSegment) {
  struct Case {
    V path;
    Vector3 up;
  } cases[] = {
      {{{0, 0, 0}, {0, 1, 0}}, {-1, 0, 0}},
      {{{0, 0, 0}, {-1, 0, 0}}, {0, -1, 0}},
      {{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}, {-0.70710677f, 0.70710677f, 0}},
      // Coincident points have no direction: the up stays straight up.
      {{{0, 0, 0}, {0, 0, 0}}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    V line;
    const auto pose = CatPath::UpdateSpline(c.path, {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 0.1f, line);
    ASSERT_TRUE(pose.has_value());
    ExpectPoints({pose->up}, {c.up});
    EXPECT_EQ(line.size(), c.path.size() + 2);
  }
}

TEST(CatPath, SplineOfFewerThanTwoPointsLeavesTheLineAlone) {
  V line{{7, 7, 7}};
  EXPECT_FALSE(CatPath::UpdateSpline({{1, 1, 0}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 0.1f, line).has_value());
  EXPECT_FALSE(CatPath::UpdateSpline({}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 0.1f, line).has_value());
  ExpectPoints(line, {{7, 7, 7}});
}

TEST(CatPath, CalcLengthSumsNeighbourDistances) {
  EXPECT_FLOAT_EQ(CatPath::CalcLength({}), 0.0f);
  EXPECT_FLOAT_EQ(CatPath::CalcLength({{3, 4, 0}}), 0.0f);
  EXPECT_FLOAT_EQ(CatPath::CalcLength({{0, 0, 0}, {3, 4, 0}, {3, 0, 0}}), 9.0f);
}

TEST(CatPath, DirAngleIsCounterClockwiseFromX) {
  EXPECT_NEAR(CatPath::DirAngle({1, 0}), 0.0f, 1e-4f);
  EXPECT_NEAR(CatPath::DirAngle({0, 2}), 90.0f, 1e-4f);
  EXPECT_NEAR(CatPath::DirAngle({0, -1}), -90.0f, 1e-4f);
  EXPECT_NEAR(std::abs(CatPath::DirAngle({-1, 0})), 180.0f, 1e-4f);
  EXPECT_NEAR(CatPath::DirAngle({1, 1}), 45.0f, 1e-4f);
  EXPECT_EQ(CatPath::DirAngle({0, 0}), 0.0f);
}
}  // namespace
