// stagecheck: every stage of the table played headless with its recorded
// solution (it must reach the goal within the script's frames) and, from
// stage 2 on, without strokes (it must not); plus the template checks of
// every stage and every skin of the tables.
//
//   stagecheck [--content DIR] [--stage N]... [--no-lint] [-v]
//   stagecheck --run N --script FILE [--frames F] [--shot FRAME:FILE]... [--width W --height H]
//   stagecheck --solve N --plan FILE [--out FILE]
//   stagecheck --sweep [--stage N]...      the simple strategies must not win (stage 4 on)
//   stagecheck --icons DIR [--icon-size N] [--sheet FILE]
//   stagecheck --lint-skins NAME...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/stagecheck/StageLint.h"
#include "tools/stagecheck/StagePlanner.h"
#include "tools/stagecheck/SkinIcons.h"
#include "tools/stagecheck/StageCheckInputs.h"
#include "tools/stagecheck/StageCheckOptions.h"
#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/StageSweep.h"
#include "tools/stagecheck/StageTable.h"

namespace {
// Returns the exit code for a bad command line, so a caller can print the help and leave in one
// statement.
int Usage() {
  std::fprintf(stderr,
               "usage: stagecheck [--content DIR] [--stage N]... [--no-lint] [-v]\n"
               "       stagecheck [--content DIR] --run N --script FILE [--frames F] [--skin ID]\n"
               "                  [--shot FRAME:FILE]... [--width W] [--height H] [--keep-going]\n"
               "       stagecheck [--content DIR] --solve N --plan FILE [--out FILE]\n"
               "       stagecheck [--content DIR] --sweep [--stage N]...\n"
               "       stagecheck [--content DIR] --icons DIR [--icon-size N] [--sheet FILE]\n"
               "       stagecheck [--content DIR] --lint-skins NAME...\n");
  return 2;
}

// Prints a run without judging it; the callers decide what counts as a failure. The label is
// padded to ten characters so the "solution" and "no stroke" lines stay aligned.
void PrintRun(const char* what, const StageRunResult& r) {
  std::printf("  %-10s goal=%s frame=%lld frames=%lld falls=%d strokes=%d progress=%.2f%s\n", what,
              r.goal ? "yes" : "no", r.goalFrame, r.frames, r.falls, r.strokes, r.furthestProgress,
              r.failed ? " (hazard)" : "");
  if (!r.failure.empty()) std::printf("    failure: %s\n", r.failure.c_str());
  for (const std::string& e : r.errors) std::printf("    error: %s\n", e.c_str());
}
}  // namespace

// The modes, once the command line has been read.
static int Check(const StageCheckOptions& opts);

// The three try blocks keep the exit codes apart. A command line that cannot be parsed prints the
// usage and gives 2, inputs that are refused give 2 without the usage, and an exception that
// escapes a mode gives 1.
int main(int argc, char** argv) {
  StageCheckOptions opts;
  try {
    opts = StageCheckOptions::Parse({argv + 1, argv + argc}, DefaultContentRoot());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stagecheck: %s\n", e.what());
    return Usage();
  }
  try {
    CheckInputs(opts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stagecheck: %s\n", e.what());
    return 2;
  }
  try {
    return Check(opts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stagecheck: %s\n", e.what());
    return 1;
  }
}

// The modes are tested in a fixed order: skin lint, icons, solve, run, sweep, and last the full
// check. Each one returns from its own block, so if several are set the earliest wins. The result
// is the process exit code: 0 for a pass, 1 for a failed check, and 2 where a mode finds its input
// unusable.
static int Check(const StageCheckOptions& opts) {
  const std::filesystem::path& content = opts.content;
  const std::vector<int>& only = opts.only;
  const bool lint = opts.lint, verbose = opts.verbose, keepGoing = opts.keepGoing, sweep = opts.sweep;
  const int run = opts.run, skin = opts.skin, width = opts.width, height = opts.height;
  const long long frames = opts.frames;
  const std::string& script = opts.script;
  const auto& shots = opts.shots;
  const std::vector<std::string>& skins = opts.skins;
  const bool lintSkins = opts.lintSkins;
  const int solve = opts.solve;
  const std::string &planFile = opts.planFile, &outFile = opts.outFile, &iconDir = opts.iconDir;
  const int iconSize = opts.iconSize;
  const std::string& sheetFile = opts.sheetFile;
  Log::SetEcho(verbose);

  if (lintSkins) {
    // Problems are counted over all the names before returning, so one bad skin does not hide the
    // next.
    int bad = 0;
    for (const std::string& s : skins)
      for (const std::string& p : LintSkin(content, s)) {
        std::printf("%s\n", p.c_str());
        ++bad;
      }
    return bad ? 1 : 0;
  }

  if (!iconDir.empty()) {
    try {
      for (const auto& f : RenderSkinIcons(content, iconDir, iconSize, sheetFile)) std::printf("%s\n", f.string().c_str());
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "stagecheck: %s\n", e.what());
      return 1;
    }
  }

  // Stage numbers start at 1, so zero means this mode was not asked for.
  if (solve > 0) {
    try {
      const auto names = StagePrefabNames(content);
      // Must come before names is indexed below. In a table of 10 stages, 10 reads index 9 and 11
      // throws, which the catch here turns into exit code 2.
      if (solve > static_cast<int>(names.size())) throw std::runtime_error("no stage " + std::to_string(solve));
      const StagePlan plan = ParsePlan(ReadInputFile(planFile, "plan"), planFile);
      if (plan.strokes.empty()) throw std::runtime_error("plan " + planFile + " has no strokes");
      const PlanResult r = SolvePlan(content, solve, names[static_cast<size_t>(solve - 1)], plan);
      std::printf("%s", r.report.c_str());
      // The script is handed over even when the plan was not solved; only the exit code tells the
      // two apart.
      if (!outFile.empty()) {
        // Binary mode keeps the line ends as they are in the script on every platform.
        std::ofstream out(outFile, std::ios::binary);
        out << r.script;
      } else {
        std::printf("%s", r.script.c_str());
      }
      return r.solved ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "stagecheck: %s\n", e.what());
      return 2;
    }
  }

  if (run > 0) {
    StageRunOptions o;
    o.stage = run;
    o.skinId = skin;
    o.contentRoot = content;
    o.maxFrames = frames;
    o.screenshots = shots;
    o.width = width;
    o.height = height;
    // Without keepGoing the run ends at the goal, so a shot meant for a later frame needs it.
    o.stopAtGoal = !keepGoing;
    try {
      o.script = ReadInputFile(script, "script");
      // Needs the script and maxFrames already set in o, since the limit is worked out from these
      // options. A shot that could not be reached is refused here, before the stage is played.
      CheckShotFrames(opts, FrameLimit(o));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "stagecheck: %s\n", e.what());
      return 2;
    }
    o.scriptOrigin = script;
    const StageRunResult r = RunStage(o);
    std::printf("stage %d %s\n", run, r.stageName.c_str());
    PrintRun("script", r);
    // A run that ended at the goal before a shot's frame took no picture.
    try {
      // Checked again with the frames really played. With a limit of 1200 and a goal near 600, a
      // shot at 900 passes the first check and fails this one, giving 1 although the goal was
      // reached.
      CheckShotFrames(opts, r.frames);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "stagecheck: %s\n", e.what());
      return 1;
    }
    return r.goal ? 0 : 1;
  }

  std::vector<std::string> names;
  // Caught here rather than in main so that an unreadable table gives 2, as other bad input does,
  // and not 1.
  try {
    names = StagePrefabNames(content);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stagecheck: %s\n", e.what());
    return 2;
  }
  if (sweep) {
    int won = 0;
    // Index 3 is stage 4, the first one the rule covers. Asking only for stages 1 to 3 leaves
    // nothing to sweep and returns 0.
    for (size_t i = 3; i < names.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      if (!only.empty() && std::find(only.begin(), only.end(), n) == only.end()) continue;
      const SweepReport r = SweepStage(content, n, names[i]);
      std::printf("stage %d %s: %d tries, %zu won\n", n, names[i].c_str(), r.runs, r.wins.size());
      if (!r.failure.empty()) {
        std::printf("  failure: %s\n", r.failure.c_str());
        ++won;
      }
      for (const SweepWin& w : r.wins)
        std::printf("  won by %s from frame %lld (goal at %lld, %d falls)\n", w.strategy.c_str(), w.firstStrokeFrame,
                    w.goalFrame, w.falls);
      if (!r.wins.empty()) ++won;
    }
    std::printf("%d stage(s) won by a simple strategy\n", won);
    return won ? 1 : 0;
  }

  int failures = 0;
  std::map<std::string, int> gimmickStages;
  for (size_t i = 0; i < names.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // An empty list selects every stage.
    if (!only.empty() && std::find(only.begin(), only.end(), n) == only.end()) continue;
    std::printf("stage %d %s\n", n, names[i].c_str());
    // Collects the verdicts of the lint and of both runs, so a stage with lint problems is still
    // played and everything wrong with it is printed, yet it counts as one failure.
    bool ok = true;
    if (lint) {
      // Filled in by LintStage, so it may be read only after that call. The facts are printed even
      // when problems were found.
      StageFacts facts;
      for (const std::string& p : LintStage(content, names[i], &facts)) {
        std::printf("  lint: %s\n", p.c_str());
        ok = false;
      }
      std::printf("  %s course of %.1f units, goal by %s, %d respawn points\n", facts.rightward ? "rightward" : "leftward",
                  facts.courseLength, facts.goalByTrigger ? "trigger" : "position", facts.respawnPoints);
      for (const std::string& g : facts.gimmicks) ++gimmickStages[g];
      if (!facts.gimmicks.empty()) {
        std::string list;
        for (const std::string& g : facts.gimmicks) list += (list.empty() ? "" : ", ") + g;
        std::printf("  gimmicks: %s\n", list.c_str());
      }
    }
    StageRunOptions o;
    o.stage = n;
    o.contentRoot = content;
    o.script = ReadSolution(content, names[i]);
    o.scriptOrigin = "Solutions/" + names[i] + ".txt";
    // A stage with no solution fails at once. Neither run can be made, because the one without
    // strokes is derived from the same script.
    if (o.script.empty()) {
      std::printf("  no solution\n");
      ++failures;
      continue;
    }
    const StageRunResult solved = RunStage(o);
    PrintRun("solution", solved);
    // A solution shows the way: no falls on it.
    if (!solved.goal || solved.falls > 0 || !solved.errors.empty() || !solved.failure.empty()) ok = false;
    // Stage 1 is exempt, so it may be won without drawing. The options are reused, which leaves
    // the script and the frame cap as the only differences between the two runs.
    if (n >= 2) {
      o.script = WithoutStrokes(o.script);
      // Read afresh because o.script has just been replaced. A solution that quits at frame 1500
      // gives the idle run 1500 frames as well.
      o.maxFrames = ScriptQuitFrame(ReadSolution(content, names[i]));
      const StageRunResult idle = RunStage(o);
      PrintRun("no stroke", idle);
      // Falls are no fault in this run; reaching the goal is, since it would show that the stage
      // needs no stroke.
      if (idle.goal) ok = false;
    }
    std::printf("  %s\n", ok ? "ok" : "FAILED");
    if (!ok) ++failures;
  }
  std::printf("%d stage(s) failed\n", failures);
  // Every kind of gimmick is met more than once.
  if (lint && only.empty()) {
    for (const std::string& kind : GimmickKinds()) {
      // Indexing the map adds a missing kind with 0, so a kind that no stage uses is reported as
      // failed too.
      const int n = gimmickStages[kind];
      std::printf("%s in %d stage(s)%s\n", kind.c_str(), n, n >= 2 ? "" : ": FAILED, fewer than 2");
      // Added after the stage total was printed, so it changes the exit code and not that line.
      if (n < 2) ++failures;
    }
  }
  // Stays 0 when lint is off or single stages were chosen, and then the failures alone decide the
  // result.
  int badSkins = 0;
  if (lint && only.empty()) {
    // Each skin and its mirror image for leftward courses.
    for (const std::string& s : SkinPrefabNames(content))
      for (const std::string& name : {s, s + "Left"})
        for (const std::string& p : LintSkin(content, name)) {
          std::printf("skin lint: %s\n", p.c_str());
          ++badSkins;
        }
    std::printf("%d skin problem(s)\n", badSkins);
  }
  // The condition groups as (failures || badSkins). A flag is returned and not the count, because
  // POSIX keeps only the low eight bits of an exit status and 256 would read as success.
  return failures || badSkins ? 1 : 0;
}
