/*
 * Exercises vector helpers for access at both ends, editing in place, shuffling, uniform and
 * weighted choice, and measuring and walking a polyline. The random helpers draw from a generator
 * the caller supplies, so two generators with one seed must give identical results as long as both
 * are used equally often. Distribution tests compare frequencies over many draws with shares
 * computed from the weights. Row is the weighted record these tests draw from.
 */
#include "game/toolkit/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

using LE = ListExtensions;

namespace {
// The weight is the inherited ratio, assigned in the constructor body because a base class member
// cannot appear in the initializer list. Equality looks at the name alone, so names must be unique
// within a list for comparisons to mean anything.
struct Row : ChooseData {
  std::string name;
  Row(std::string n, float r) : name(std::move(n)) { ratio = r; }
  bool operator==(const Row& o) const { return name == o.name; }
};
}  // namespace

TEST(ListExtensionsTest, EndsAndEmptyListErrors) {
  std::vector<int> v = {1, 2, 3};
  EXPECT_EQ(LE::Head(v), 1);
  EXPECT_EQ(LE::Front(v), 1);
  EXPECT_EQ(LE::Back(v), 3);
  EXPECT_EQ(LE::Last(v), 3);
  EXPECT_FALSE(LE::Empty(v));
  EXPECT_EQ(LE::Tail(v), (std::vector<int>{2, 3}));
  std::vector<int> none;
  EXPECT_TRUE(LE::Empty(none));
  // On an empty vector front() and back() are undefined behaviour; these helpers promise an
  // exception instead.
  EXPECT_THROW(LE::Head(none), std::out_of_range);
  EXPECT_THROW(LE::Last(none), std::out_of_range);
  EXPECT_THROW(LE::Tail(none), std::out_of_range);
  EXPECT_THROW(LE::RemoveHead(none), std::out_of_range);
  EXPECT_THROW(LE::PopLast(none), std::out_of_range);
  EXPECT_THROW(LE::RandomChoose(none), std::out_of_range);
}

TEST(ListExtensionsTest, EditsReturnTheSameList) {
  std::vector<int> v = {1, 2, 3, 4};
  // Comparing addresses shows that the edit works on the caller's vector and returns a reference
  // to it, not to a copy, so calls can be chained.
  EXPECT_EQ(&LE::AddHead(v, 0), &v);
  EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(&LE::RemoveHead(v), &v);
  EXPECT_EQ(&LE::RemoveLast(v), &v);
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LE::PopHead(v), 1);
  EXPECT_EQ(LE::PopLast(v), 3);
  EXPECT_EQ(v, (std::vector<int>{2}));
  v = {5, 6, 7};
  EXPECT_EQ(LE::PopAt(v, 1), 6);
  EXPECT_EQ(v, (std::vector<int>{5, 7}));
  // Two elements remain, so 2 is the first index past the end.
  EXPECT_THROW(LE::PopAt(v, 2), std::out_of_range);
  EXPECT_THROW(LE::PopAt(v, -1), std::out_of_range);
}

TEST(ListExtensionsTest, ShuffleIsAPermutationRepeatableForASeed) {
  std::vector<int> a(20), b;
  for (int i = 0; i < 20; ++i) a[i] = i;
  b = a;
  Random r1(31), r2(31);
  EXPECT_EQ(&LE::Shuffle(a, r1), &a);
  LE::Shuffle(b, r2);
  EXPECT_EQ(a, b);
  // Sorting a copy must give back 0 to 19, which fails if the shuffle loses or repeats an element.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(ListExtensionsTest, ShuffleFollowsFisherYatesFromTheEnd) {
  // Replays the rule with the same generator: k = Next(n), n -= 1, swap(k, n).
  std::vector<int> v = {0, 1, 2, 3, 4, 5}, expected = v;
  Random r(8), replay(8);
  // Six elements take five draws, with bounds 6 down to 2. Both the number of draws and their
  // bounds must match the helper's, or the two generators fall out of step and all later swaps
  // differ.
  for (int n = 6; n > 1;) {
    const int k = replay.Next(n);
    --n;
    std::swap(expected[k], expected[n]);
  }
  LE::Shuffle(v, r);
  EXPECT_EQ(v, expected);
}

TEST(ListExtensionsTest, ShuffleIsUniformOverPositions) {
  // Where element 0 lands over 30000 shuffles of 3: each place 1/3 within 2 points.
  Random r(13);
  std::array<int, 3> landed{};
  for (int i = 0; i < 30000; ++i) {
    std::vector<int> v = {0, 1, 2};
    LE::Shuffle(v, r);
    ++landed[std::find(v.begin(), v.end(), 0) - v.begin()];
  }
  // The standard deviation of each share is about 0.0027, so the tolerance of 0.02 is roughly
  // seven deviations.
  for (int c : landed) EXPECT_NEAR(c / 30000.0, 1.0 / 3, 0.02);
}

TEST(ListExtensionsTest, SeededChoiceIsRepeatableAndUniformOverATable) {
  const std::vector<std::string> stages = {"a", "b", "c", "d", "e"};
  Random a(500), b(500);
  std::map<std::string, int> counts;
  for (int i = 0; i < 50000; ++i) {
    const std::string& x = LE::RandomChoose(stages, a);
    EXPECT_EQ(x, LE::RandomChoose(stages, b));
    ++counts[x];
  }
  // A stage that was never drawn would be absent from the map and skipped by the loop below, so
  // the number of entries is checked first.
  ASSERT_EQ(counts.size(), 5u);
  for (const auto& [k, c] : counts) EXPECT_NEAR(c / 50000.0, 0.2, 0.015) << k;
  // The same seed picks the same stage: a stage order fixed by the stage number.
  for (int seed = 0; seed < 20; ++seed) {
    Random x(seed), y(seed);
    EXPECT_EQ(LE::RandomChoose(stages, x), LE::RandomChoose(stages, y));
  }
}

TEST(ListExtensionsTest, RandomChooseCountPicksDistinctElements) {
  const std::vector<int> v = {10, 20, 30};
  Random r(3);
  EXPECT_TRUE(LE::RandomChoose(v, 0, r).empty());
  EXPECT_TRUE(LE::RandomChoose(v, -2, r).empty());
  // Asking for more than the list holds returns it in order. Asking for exactly its size makes no
  // such promise, which is why the results for 3 below are sorted before comparing.
  EXPECT_EQ(LE::RandomChoose(v, 5, r), v) << "more than there are: all, in their order";
  for (int i = 0; i < 200; ++i) {
    auto two = LE::RandomChoose(v, 2, r);
    ASSERT_EQ(two.size(), 2u);
    // The values in v all differ, so unequal results prove that no position was picked twice.
    EXPECT_NE(two[0], two[1]);
    auto all = LE::RandomChoose(v, 3, r);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, v);
  }
  // Equal values: the first equal one leaves the pool, so duplicates can both come out.
  const std::vector<int> dup = {7, 7, 8};
  auto got = LE::RandomChoose(dup, 3, r);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, dup);
}

TEST(ListExtensionsTest, WeightedChoiceProportionsOverManyDraws) {
  const std::vector<Row> rows = {{"rare", 1}, {"none", 0}, {"common", 3}};
  Random r(99);
  std::map<std::string, int> counts;
  for (int i = 0; i < 40000; ++i) {
    // The helper returns a pointer into rows, not a copy, which leaves null free to mean that
    // nothing could be picked. The weights add up to 4, giving shares of 1/4 and 3/4.
    const Row* pick = LE::RandomChooseRatio(rows, r);
    ASSERT_NE(pick, nullptr);
    ++counts[pick->name];
  }
  EXPECT_EQ(counts.count("none"), 0u) << "a zero weight is never picked";
  EXPECT_NEAR(counts["rare"] / 40000.0, 0.25, 0.015);
  EXPECT_NEAR(counts["common"] / 40000.0, 0.75, 0.015);
}

TEST(ListExtensionsTest, WeightedChoiceOverPointersAndWithNothingToPick) {
  std::vector<std::shared_ptr<Row>> rows = {std::make_shared<Row>("x", 0.0f), std::make_shared<Row>("y", 2.0f)};
  Random r(1);
  // The list holds shared pointers, so the result points to a shared_ptr and takes two
  // dereferences to reach the row.
  for (int i = 0; i < 100; ++i) EXPECT_EQ((*LE::RandomChooseRatio(rows, r))->name, "y");
  const std::vector<Row> zeros = {{"a", 0}, {"b", 0}};
  EXPECT_EQ(LE::RandomChooseRatio(zeros, r), nullptr);
  EXPECT_EQ(LE::RandomChooseRatio(std::vector<Row>{}, r), nullptr);
}

TEST(ListExtensionsTest, WeightedChoiceOfSeveralWithoutRepetition) {
  const std::vector<Row> rows = {{"a", 1}, {"b", 1}, {"c", 8}, {"z", 0}};
  Random r(6), same(6);
  int cFirst = 0;
  for (int i = 0; i < 2000; ++i) {
    const auto picks = LE::RandomChooseRatio(rows, 3, r);
    EXPECT_EQ(picks, LE::RandomChooseRatio(rows, 3, same));
    ASSERT_EQ(picks.size(), 3u);
    std::vector<std::string> names;
    for (const Row& p : picks) names.push_back(p.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"})) << "the weightless one only when nothing else is left";
    cFirst += picks[0].name == "c";
  }
  // The first pick sees all the weights, so c leads with 8 / (1 + 1 + 8) = 0.8. Later picks draw
  // from what remains.
  EXPECT_NEAR(cFirst / 2000.0, 0.8, 0.05);
  EXPECT_EQ(LE::RandomChooseRatio(rows, 9, r), rows) << "fewer records than asked: the list itself";
  // Asking for exactly the list's size still draws by weight and leaves z out, whereas asking for
  // 9 returns the whole list, z included.
  EXPECT_EQ(LE::RandomChooseRatio(rows, 4, r).size(), 3u) << "stops when only weightless records are left";
}

// Walking a polyline's own length in floats can end a hair past the last
// point for t just below 1; that is the end of the line, not an error.
TEST(ListExtensionsTest, LerpJustBelowOneGivesTheLastPoint) {
  // The largest float below 1 keeps t off the exact end, so the walk itself has to arrive at the
  // last point.
  const float t = std::nextafter(1.0f, 0.0f);
  const std::vector<Vector2> seen = {
      {3.12403107f, 6.96592903f}, {6.46006012f, -4.9414115f}, {9.03551292f, -8.30741978f},
      {-8.9817524f, -1.14597511f}, {-5.29856253f, 0.300415993f}};
  const Vector2 end = LE::Lerp(seen, t);
  EXPECT_NEAR(end.x, seen.back().x, 1e-4f);
  EXPECT_NEAR(end.y, seen.back().y, 1e-4f);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(-10, 10);
  int far = 0;
  for (int k = 0; k < 20000; ++k) {
    // Gives 2 to 5 points, so there is at least one segment to walk.
    std::vector<Vector2> pts(2 + rng() % 4);
    for (Vector2& p : pts) p = {u(rng), u(rng)};
    const Vector2 p = LE::Lerp(pts, t);
    // Each comparison adds 0 or 1, so far counts the walks that end more than 0.001 from the last
    // point, and one check after the loop reports them all.
    far += (p - pts.back()).magnitude() > 1e-3f;
  }
  EXPECT_EQ(far, 0) << "every walk ends at the last point";
}

TEST(ListExtensionsTest, LengthAndLerpAlongAPolyline) {
  const std::vector<Vector3> pts = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
  EXPECT_FLOAT_EQ(LE::Length(pts), 7.0f);
  struct Case {
    float t;
    Vector3 expected;
  };
  // The segments measure 3 and 4, so t = 5/7 means a distance of 5: all of the first segment and 2
  // up the second, giving (3, 2). Values of t outside 0 to 1 stop at the nearer end.
  const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {3.0f / 7, {3, 0, 0}}, {5.0f / 7, {3, 2, 0}}, {1, {3, 4, 0}},
                        {4, {3, 4, 0}}};
  for (const Case& c : cases) {
    const Vector3 p = LE::Lerp(pts, c.t);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
  }
  // Without points there is nothing to interpolate and the zero vector comes back; a single point
  // is returned as it is.
  EXPECT_EQ(LE::Lerp(std::vector<Vector3>{}, 0.5f), Vector3::zero());
  EXPECT_EQ(LE::Lerp(std::vector<Vector2>{{2, 2}}, 0.5f), (Vector2{2, 2}));
  EXPECT_FLOAT_EQ(LE::Length(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}}), 2.0f);
  // A length beyond the polyline's own runs past its end: an error.
  EXPECT_THROW(LE::Lerp(pts, 20.0f, 0.9f), std::out_of_range);
}
