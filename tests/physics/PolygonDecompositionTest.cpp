/*
 * Checks the splitting of outlines into convex pieces, and the convex hull helper. A table of
 * shapes goes through one shared test that looks at the result code, the piece count, the size and
 * shape of the pieces, their summed area and sample points. A long generated outline then repeats
 * the main checks at a larger scale.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using polygon2d::Outline;
using polygon2d::Result;

// Takes the cross product of each edge with the point; a negative value means the point is right
// of that edge. This works only for convex, counter-clockwise pieces. For the unit square and
// (1.5, 0.5), the edge from (1, 0) to (1, 1) gives -0.5, so the point is outside. A point on an
// edge gives 0 and counts as inside.
bool Inside(const std::vector<Outline>& pieces, Vector2 p) {
  for (const auto& piece : pieces) {
    bool in = true;
    for (size_t i = 0; i < piece.size(); ++i) {
      Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
      if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) in = false;
    }
    if (in) return true;
  }
  return false;
}

// maxPieces is an upper limit, not an exact count, and area is compared only when the result is
// Ok.
struct Case {
  const char* name;
  Outline outline;
  Result result;
  size_t maxPieces;
  float area;
  std::vector<Vector2> inside, outside;
};

class Decompose : public ::testing::TestWithParam<Case> {};

TEST_P(Decompose, GivesConvexPiecesCoveringTheOutline) {
  const Case& c = GetParam();
  std::vector<Outline> pieces;
  EXPECT_EQ(polygon2d::DecomposeConvex(c.outline, 8, 0.0025f, pieces), c.result);
  // A degenerate outline must yield no pieces, so there is nothing further to measure.
  if (c.result == Result::Degenerate) {
    EXPECT_TRUE(pieces.empty());
    return;
  }
  EXPECT_LE(pieces.size(), c.maxPieces);
  // Signed areas are summed, so a clockwise piece would subtract and a gap or overlap would shift
  // the total.
  float total = 0;
  for (const auto& p : pieces) {
    EXPECT_TRUE(polygon2d::IsConvex(p));
    EXPECT_GE(p.size(), 3u);
    EXPECT_LE(p.size(), 8u);
    total += polygon2d::SignedArea(p);
  }
  // A self-crossing outline has no area check. The bow tie must still give at most one piece, and
  // that piece has to cover (1, 1.8), which lies in the gap between its two wings.
  if (c.result == Result::Ok) {
    EXPECT_NEAR(total, c.area, 1e-4f);
  }
  for (Vector2 p : c.inside) EXPECT_TRUE(Inside(pieces, p)) << p;
  for (Vector2 p : c.outside) EXPECT_FALSE(Inside(pieces, p)) << p;
}

// Points run counter-clockwise from (r, 0), and the first is not repeated at the end. With n = 16
// and r = 1 the area is 8·sin(22.5°) = 3.0614675. Pieces of at most 8 corners need at least three
// to cover it.
Outline Ring(int n, float r) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, Decompose,
    ::testing::Values(
        Case{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Result::Ok, 1, 1, {{0.5f, 0.5f}}, {{1.5f, 0.5f}}},
        Case{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, Result::Ok, 1, 1, {{0.5f, 0.5f}}, {}},
        Case{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, Result::Ok, 2, 3,
             {{0.5f, 1.5f}, {1.5f, 0.5f}}, {{1.5f, 1.5f}}},
        Case{"CollinearPointsDropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, Result::Ok, 1, 4, {{1, 1}}, {}},
        Case{"SixteenGon", Ring(16, 1), Result::Ok, 3, 3.0614675f, {{0, 0}, {0.9f, 0}}, {{1.01f, 0}}},
        Case{"Star",
             {{0, 3}, {0.7f, 1}, {3, 1}, {1.1f, -0.4f}, {1.8f, -2.5f}, {0, -1.2f}, {-1.8f, -2.5f}, {-1.1f, -0.4f},
              {-3, 1}, {-0.7f, 1}},
             Result::Ok, 6, 10.89f, {{0, 0}, {0, 2.5f}, {2.5f, 0.9f}}, {{2, 2}, {0, -2}}},
        Case{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, Result::SelfIntersecting, 1, 4, {{1, 1.8f}}, {}},
        Case{"Line", {{0, 0}, {1, 1}, {2, 2}}, Result::Degenerate, 0, 0, {}, {}},
        Case{"Duplicates", {{0, 0}, {0, 0}, {1, 0}, {1, 0.0001f}}, Result::Degenerate, 0, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decompose, LongSawtoothOutline) {
  // 400 teeth on a bar: 802 points, every tooth a reflex notch.
  const int teeth = 400;
  Outline o{{0, 0}, {static_cast<float>(teeth), 0}};
  // Walks back from right to left, adding a valley and then a tip, which keeps the outline
  // counter-clockwise.
  for (int k = teeth; k > 0; --k) {
    o.push_back({static_cast<float>(k), 1});
    o.push_back({k - 0.5f, 2});
  }
  o.push_back({0, 1});
  std::vector<Outline> pieces;
  ASSERT_EQ(polygon2d::DecomposeConvex(o, 8, 0.0025f, pieces), Result::Ok);
  float total = 0;
  for (const auto& p : pieces) {
    EXPECT_TRUE(polygon2d::IsConvex(p));
    EXPECT_LE(p.size(), 8u);
    total += polygon2d::SignedArea(p);
  }
  // Each tooth adds 1 of bar and 0.5 of triangle, so 400 teeth make 600.
  EXPECT_NEAR(total, teeth * 1.5f, 0.01f);
  EXPECT_LT(pieces.size(), 2u * teeth);  // merged, not left as triangles
  // At y = 1.9 the tooth with its tip at x = 100.5 is only 0.1 wide. x = 100 is a valley, where
  // the shape ends at y = 1.
  EXPECT_TRUE(Inside(pieces, {100.5f, 1.9f}));
  EXPECT_FALSE(Inside(pieces, {100.0f, 1.9f}));
}

TEST(ConvexHull, DropsInnerAndCollinearPoints) {
  // (1, 0) lies on an edge and (1, 1) and (1, 0.5) lie inside, which leaves the four corners of a
  // 2 by 2 square.
  Outline hull = polygon2d::ConvexHull({{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0.5f}}, 0.001f);
  ASSERT_EQ(hull.size(), 4u);
  // A positive area means the hull runs counter-clockwise.
  EXPECT_GT(polygon2d::SignedArea(hull), 0);
  EXPECT_NEAR(polygon2d::SignedArea(hull), 4.0f, 1e-5f);
}

}  // namespace
