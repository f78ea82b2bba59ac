// The sweep's input scripts: the strokes a naive player draws, placed on
// screen toward the goal and repeated as each strategy says.
#include "tools/stagecheck/StageSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A parsed script line. Its values alternate x and y, so the first two are where a stroke starts
// and the last two where it ends.
struct Line {
  long long frame;
  std::string action;
  std::vector<float> values;  // percentages
};

// Turns each script line into a Line: the frame, the action, then whatever words remain as
// numbers.
std::vector<Line> Parse(const std::string& script) {
  std::vector<Line> out;
  std::istringstream in(script);
  for (std::string l; std::getline(in, l);) {
    std::istringstream w(l);
    Line line;
    w >> line.frame >> line.action;
    // The last character of the word, its percent sign, is cut off before the conversion.
    for (std::string v; w >> v;) line.values.push_back(std::stof(v.substr(0, v.size() - 1)));
    out.push_back(line);
  }
  return out;
}

// Looks a strategy up by its exact name. A wrong name throws, so a renamed strategy fails its test
// at once.
const SweepStrategy& Named(const std::string& name) {
  for (const SweepStrategy& s : SweepStrategies())
    if (s.name == name) return s;
  throw std::runtime_error("no strategy " + name);
}

TEST(StageSweep, StrategiesAreTheSixSimpleOnes) {
  ASSERT_EQ(SweepStrategies().size(), 6u);
  int repeated = 0;
  for (const SweepStrategy& s : SweepStrategies()) repeated += s.repeat ? 1 : 0;
  EXPECT_EQ(repeated, 4);
}

TEST(StageSweep, RepeatedStrokeEvery150FramesTowardTheGoalSide) {
  // 540 x 960 with size 9.6: 50 pixels a unit, so 4 units are 200 pixels (37.04 % of the width).
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    const auto lines = Parse(SweepScript(Named("straight stroke of 4 every 150 frames"), 100, 600, direction, 0.0f,
                                         9.6f, 540, 960));
    // The next stroke would fall on frame 700, past the end at 600, so four are drawn.
    ASSERT_EQ(lines.size(), 6u);  // tap, strokes at 100, 250, 400, 550, quit
    EXPECT_EQ(lines[0].action, "tap");
    for (int k = 0; k < 4; ++k) {
      const Line& l = lines[1 + k];
      EXPECT_EQ(l.action, "drag");
      EXPECT_EQ(l.frame, 100 + 150 * k);
      const float dx = l.values[l.values.size() - 2] - l.values[0];
      EXPECT_NEAR(dx, direction * 37.04f, 0.02f);
      EXPECT_NEAR(l.values.back(), l.values[1], 1e-3f) << "level";
    }
    EXPECT_EQ(lines.back().action, "quit");
    EXPECT_EQ(lines.back().frame, 600);
  }
}

TEST(StageSweep, SingleStrokeIsAimedAndDrawnOnce) {
  const auto lines =
      Parse(SweepScript(Named("one straight stroke toward the goal"), 40, 1800, 1, 0.5f, 9.6f, 540, 960));
  ASSERT_EQ(lines.size(), 3u);
  const Line& l = lines[1];
  // One percent is 5.4 pixels across (540 / 100) and 9.6 up (960 / 100), so both must be converted
  // before a slope means anything.
  const float dx = (l.values[l.values.size() - 2] - l.values[0]) * 5.4f;  // pixels
  const float dy = (l.values.back() - l.values[1]) * 9.6f;
  EXPECT_NEAR(dy / dx, 0.5f, 0.01f);
  // The stroke is 7 units long along its slope: 350 pixels at 50 pixels a unit.
  EXPECT_NEAR(std::hypot(dx, dy), 7.0f * 50.0f, 1.0f);
}

TEST(StageSweep, SmallArcBowsUpAndEndsLevel) {
  const auto lines = Parse(SweepScript(Named("small arc every 150 frames"), 40, 200, 1, 0.0f, 9.6f, 540, 960));
  const Line& l = lines[1];
  // Starts below any percentage, so the first y replaces it. The y values sit at the odd indexes
  // and grow upward, so the largest is the top of the arc.
  float top = -1e9f;
  for (size_t i = 1; i < l.values.size(); i += 2) top = std::max(top, l.values[i]);
  EXPECT_NEAR((top - l.values[1]) * 9.6f, 50.0f, 2.0f);  // one unit up at the middle
  EXPECT_NEAR(l.values.back(), l.values[1], 1e-3f);
}
}  // namespace
