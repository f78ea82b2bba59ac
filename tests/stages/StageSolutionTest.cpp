// Every stage of the table, played headless through the whole game with its
// recorded solution, reaches the goal within the script's frames; from stage
// 2 on, the same attempt without strokes does not reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/StageTable.h"
#include "tests/support/JoinLines.h"

namespace {
// The list is read on the first call and kept, so content is not touched while the program is
// still setting up its globals.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = StagePrefabNames(DefaultContentRoot());
  return names;
}

// One instance stands for one row of the table. The stage's number, its name and its solution all
// come from the same parameter, counted from 1.
class StageSolution : public ::testing::TestWithParam<int> {
 protected:
  int stage() const { return GetParam(); }
  const std::string& name() const { return Names().at(static_cast<size_t>(stage() - 1)); }
  std::string solution() const { return ReadSolution(DefaultContentRoot(), name()); }
  // Plays the given script on this instance's stage. The script is passed as text, which lets a
  // test hand in an altered solution; frames goes on as the run's frame limit.
  StageRunResult Run(const std::string& script, long long frames = 0) const {
    StageRunOptions o;
    o.stage = stage();
    o.contentRoot = DefaultContentRoot();
    o.script = script;
    o.scriptOrigin = "Solutions/" + name() + ".txt";
    o.maxFrames = frames;
    return RunStage(o);
  }
};

TEST_P(StageSolution, ReachesTheGoalWithinTheScriptsFrames) {
  const std::string script = solution();
  ASSERT_FALSE(script.empty()) << name() << " has no recorded solution";
  // A script without a quit line gives 0, so the check below catches a solution that records no
  // time before that number is used as a limit.
  const long long quit = ScriptQuitFrame(script);
  ASSERT_GT(quit, 0) << name() << ": the solution must end with a quit line (its time)";
  const StageRunResult r = Run(script);
  ASSERT_TRUE(r.booted) << r.failure;
  // The run picks its stage by number while the solution was picked by name. This check notices
  // when the two no longer mean the same stage.
  EXPECT_EQ(r.stageName, name() + "(Clone)") << "stage number " << stage() << " played another stage";
  EXPECT_TRUE(r.goal) << name() << ": no goal within " << quit << " frames; furthest progress "
                      << r.furthestProgress << ", falls " << r.falls << ", strokes " << r.strokes;
  EXPECT_LE(r.goalFrame, quit);
  EXPECT_EQ(r.falls, 0) << name() << ": the solution should not depend on falling";
  EXPECT_GE(r.strokes, 1) << name() << ": solved without a stroke";
  EXPECT_TRUE(r.errors.empty()) << name() << " logged errors:" << Join(r.errors);
}

TEST_P(StageSolution, IsNotWonWithoutStrokes) {
  if (stage() < 2) GTEST_SKIP() << "the first stage may be won by driving";
  const std::string script = solution();
  ASSERT_FALSE(script.empty());
  // Twice the solution's time: waiting longer must not help either.
  const long long frames = 2 * ScriptQuitFrame(script);
  const StageRunResult r = Run(WithoutStrokes(script), frames);
  ASSERT_TRUE(r.booted) << r.failure;
  // Confirms that the strokes really were removed; otherwise the checks below would say nothing
  // about driving alone.
  EXPECT_EQ(r.strokes, 0);
  EXPECT_FALSE(r.goal) << name() << " was won by driving alone, at frame " << r.goalFrame;
  EXPECT_LT(r.furthestProgress, 1.0f);
  EXPECT_TRUE(r.errors.empty()) << name() << " logged errors:" << Join(r.errors);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSolution, ::testing::Range(1, PATHPAW_STAGE_COUNT + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

TEST(StageTable, HasOneTestPerRowAndASolutionForEach) {
  // The suites above are sized by PATHPAW_STAGE_COUNT. A longer table would leave its last stages
  // untested, and a shorter one would make at() throw.
  ASSERT_EQ(Names().size(), static_cast<size_t>(PATHPAW_STAGE_COUNT));
  for (const std::string& n : Names()) EXPECT_FALSE(ReadSolution(DefaultContentRoot(), n).empty()) << n;
}

// Two runs in one process must match exactly, the float included, so nothing may carry over from
// the first run into the second.
TEST(StageRun, SameScriptPlaysTheSameAttempt) {
  StageRunOptions o;
  o.stage = 1;
  o.contentRoot = DefaultContentRoot();
  o.script = ReadSolution(o.contentRoot, Names().at(0));
  const StageRunResult a = RunStage(o);
  const StageRunResult b = RunStage(o);
  // Without this, two attempts that both missed the goal could pass as equal.
  ASSERT_TRUE(a.goal);
  EXPECT_EQ(a.goalFrame, b.goalFrame);
  EXPECT_EQ(a.furthestProgress, b.furthestProgress);
}

TEST(StageRun, SolutionsPlayTheSameOnALargerScreenOfTheSameShape) {
  // Solutions point in screen percentages, and the camera shows the same
  // world on any 9:16 screen, so a phone-sized screen plays them too.
  for (int stage : {1, 5}) {
    StageRunOptions o;
    o.stage = stage;
    o.contentRoot = DefaultContentRoot();
    o.script = ReadSolution(o.contentRoot, Names().at(static_cast<size_t>(stage - 1)));
    const StageRunResult small = RunStage(o);
    // Only the screen size changes between the two runs. 1080 by 1920 is 9:16, the shape the
    // solutions rely on.
    o.width = 1080;
    o.height = 1920;
    const StageRunResult large = RunStage(o);
    EXPECT_TRUE(large.goal) << "stage " << stage;
    // A few frames of difference are allowed, since a percentage falls on different whole pixels
    // at each size.
    EXPECT_NEAR(static_cast<double>(large.goalFrame), static_cast<double>(small.goalFrame), 3.0) << "stage " << stage;
  }
}

TEST(StageTable, WithoutStrokesKeepsTapsAndTheTimeOnly) {
  const std::string script =
      "# a comment\n30 tap 50% 40%\n100 drag 1 2 3 4\n120 press 5 5\n121 move 6 6\n122 release\n900 quit\n";
  // Of the seven lines the tap and the quit remain, unchanged and in order. The comment goes as
  // well as the drag and the press, move and release.
  EXPECT_EQ(WithoutStrokes(script), "30 tap 50% 40%\n900 quit\n");
  EXPECT_EQ(ScriptQuitFrame(script), 900);
  // 0 means that there is no quit line. ReachesTheGoalWithinTheScriptsFrames depends on this to
  // reject such a solution.
  EXPECT_EQ(ScriptQuitFrame("30 tap 1 1\n"), 0);
}
}  // namespace
