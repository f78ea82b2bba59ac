// The first-play hint through the whole game: on stage 1 a hand draws a
// sample stroke until the player's first stroke, and once a stroke has
// started a path move it never shows again, in this launch or the next.
#include "game/play/FirstStrokeHint.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/play/GameManager.h"
#include "tests/support/TestContent.h"
#include "tools/stagecheck/StageRun.h"

namespace {
struct Seen {
  bool shownInPlay = false;  // the hand was out while play ran
  bool shownAtEnd = false;
  int handPlaces = 0;        // distinct hand positions seen (it moves)
};

// skipAt: the frame at which the player skips the stage (none if negative).
Seen Play(int stage, const std::filesystem::path& data, const std::string& script, long long frames,
          long long skipAt = -1) {
  Seen seen;
  Vector2 last(1e9f, 1e9f);
  StageRunOptions o;
  o.stage = stage;
  o.dataDir = data;
  o.script = script;
  o.maxFrames = frames;
  o.stopAtGoal = false;
  o.observe = [&](long long frame, GameManager& gm) {
    if (frame == skipAt) gm.OnSkipStage();
    FirstStrokeHint* hint = FindObjectOfType<FirstStrokeHint>(true);
    const RectTransform* hand = hint ? hint->hand.Get() : nullptr;
    const bool shown = hint && hint->gameObject()->activeInHierarchy() && hand && hand->gameObject()->activeInHierarchy();
    if (shown && gm.gameState() == GameState::InGame) {
      seen.shownInPlay = true;
      if ((hand->anchoredPosition() - last).magnitude() > 1.0f) ++seen.handPlaces;
      last = hand->anchoredPosition();
    }
    seen.shownAtEnd = shown;
  };
  const StageRunResult r = RunStage(o);
  EXPECT_TRUE(r.booted) << r.failure;
  EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
  return seen;
}

// A short stroke to the right, well inside the draw area.
const char* WithStroke =
    "30 tap 50% 40%\n"
    "200 drag 30% 40% 35% 41% 40% 42% 45% 42% 50% 41%\n";

TEST(FirstStrokeHint, ShowsUntilTheFirstStrokeAndNeverAgain) {
  TestContent data;
  {
    SCOPED_TRACE("first launch, no stroke yet");
    const Seen s = Play(1, data.root(), "30 tap 50% 40%\n", 190);
    EXPECT_TRUE(s.shownInPlay);
    EXPECT_TRUE(s.shownAtEnd);
    EXPECT_GT(s.handPlaces, 10) << "the hand should draw, not stand still";
  }
  {
    SCOPED_TRACE("second launch, the first stroke");
    const Seen s = Play(1, data.root(), WithStroke, 300);
    EXPECT_TRUE(s.shownInPlay);
    EXPECT_FALSE(s.shownAtEnd) << "the stroke puts the hint away";
  }
  {
    SCOPED_TRACE("third launch");
    const Seen s = Play(1, data.root(), "30 tap 50% 40%\n", 190);
    EXPECT_FALSE(s.shownInPlay);
    EXPECT_FALSE(s.shownAtEnd);
  }
}

// Touches that start no path move leave the hint pending: it comes back in
// this launch and shows again in the next one.
TEST(FirstStrokeHint, TapsAndDiscardedStrokesDoNotPutItAway) {
  struct Case {
    const char* what;
    const char* script;
  } cases[] = {
      {"a tap in the draw area", "30 tap 50% 40%\n120 tap 50% 55%\n"},
      {"a stroke shorter than the shortest kept", "30 tap 50% 40%\n120 drag 50% 55% 51% 55%\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestContent data;
    const Seen touched = Play(1, data.root(), c.script, 260);
    EXPECT_TRUE(touched.shownAtEnd) << "the hint should come back after the touch";
    const Seen next = Play(1, data.root(), "30 tap 50% 40%\n", 190);
    EXPECT_TRUE(next.shownInPlay) << "the next launch should still show the hint";
  }
}

TEST(FirstStrokeHint, ASkippedStagesResultPutsItAway) {
  TestContent data;
  const Seen s = Play(1, data.root(), "30 tap 50% 40%\n", 190, 100);
  EXPECT_TRUE(s.shownInPlay);
  EXPECT_FALSE(s.shownAtEnd) << "the hint must not go on over the result";
}

TEST(FirstStrokeHint, OnlyTheFirstStageShowsIt) {
  TestContent data;
  const Seen s = Play(2, data.root(), "30 tap 50% 40%\n", 190);
  EXPECT_FALSE(s.shownInPlay);
}

TEST(FirstStrokeHint, PointAtWalksThePolylineByLength) {
  const std::vector<Vector2> path{{0, 0}, {10, 0}, {10, 30}};
  struct Case {
    float t;
    Vector2 at;
  } cases[] = {{0.0f, {0, 0}}, {0.125f, {5, 0}}, {0.25f, {10, 0}}, {0.5f, {10, 10}}, {1.0f, {10, 30}},
               {2.0f, {10, 30}}, {-1.0f, {0, 0}}};
  for (const Case& c : cases) {
    const Vector2 p = FirstStrokeHint::PointAt(path, c.t);
    EXPECT_NEAR(p.x, c.at.x, 1e-4f) << c.t;
    EXPECT_NEAR(p.y, c.at.y, 1e-4f) << c.t;
  }
  EXPECT_EQ(FirstStrokeHint::PointAt({}, 0.5f).x, 0.0f);
}
}  // namespace
