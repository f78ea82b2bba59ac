/*
 * Runs a simulated vehicle through drawn strokes and checks its state machine step by step. A
 * stroke takes it from Move to Lengthen, where the front follows the path, then to Shorten, where
 * the back is pulled up to the front, then to Flying, and on landing back to Move, or to Stop once
 * the goal is reached. A stroke that cannot start yet waits in a single slot until the vehicle is
 * in Move. Times are counted in fixed steps of 0.02 s, and at 8 units per second one step covers
 * 0.16 units.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "game/play/DrawPositionData.h"
#include "tests/play/PlayWorld.h"

namespace {
using play_test::PlayWorld;

// Shortest text that reads back as the same float, so a length of 3 prints as "3". to_chars adds
// no terminator, so the end pointer sets the length.
std::string Num(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}
// Two decimals, as in the log lines it is compared with.
std::string Vec(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

class CatDrawMoveTest : public PlayWorld {
 protected:
  // A vehicle driving on flat ground, ready to take a stroke.
  Cat* Driving() {
    Ground();
    Cat* cat = Landed();
    // ASSERT macros cannot be used in a function that returns a value, so null reports the failed
    // landing and each test asserts on it.
    if (!cat) return nullptr;
    cat->BeginMove();
    Steps(5);
    EXPECT_TRUE(cat->IsDrawable());
    return cat;
  }
  // Steps until the state leaves `from`; the number of steps, or -1.
  int StepsIn(Cat* cat, CarState from, int limit = 400) {
    // The state is looked at after whole steps, so a state that is entered and left within one
    // step is not seen.
    return StepsUntil([&] { return cat->state != from; }, limit);
  }
  // Builds an end action that counts its calls and can also record the state at the moment it
  // runs. The counter is captured by reference and must outlive the stroke; `cat` is required
  // whenever `seen` is given.
  std::function<void()> Count(int& n, CarState* seen = nullptr, Cat* cat = nullptr) {
    return [&n, seen, cat] {
      ++n;
      if (seen) *seen = cat->state;
    };
  }
};

TEST_F(CatDrawMoveTest, PathOfLengthEightStretchesInOneSecondAndContractsInAnother) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  const auto path = Shared(StraightPath({8, 0}, 8));  // length exactly 8
  ASSERT_FLOAT_EQ(path->length, 8.0f);
  const Vector2 start = cat->Front()->position();
  int ended = 0;
  CarState stateAtEnd = CarState::Stop;
  // The last argument allows the stroke to be queued if it cannot start at once.
  cat->BeginDrawMove(path, Count(ended, &stateAtEnd, cat), true);

  EXPECT_EQ(cat->state, CarState::Lengthen);
  EXPECT_EQ(cat->DrawMoveCount(), 1);
  EXPECT_TRUE(cat->splineRenderer->enabled());
  // Joint, gravity and wheel motors are off during the stretch, so nothing pulls against the path.
  // Joint and gravity come back only when the contraction ends.
  EXPECT_FALSE(cat->joint->enabled());
  EXPECT_EQ(cat->Back()->constraints(), RigidbodyConstraints2D::FreezeRotation);
  EXPECT_EQ(cat->Front()->centerOfMass(), Vector2());
  for (const Ref<Rigidbody2D>& b : cat->allBodies) EXPECT_FLOAT_EQ(b->gravityScale(), 0.0f);
  for (const Ref<Wheel>& w : cat->wheels) EXPECT_FALSE(w->wheelJoint->useMotor());
  EXPECT_TRUE(Log::Contains("length 8 position " + Vec(start) + " -> " + Vec(start + Vector2(8, 0)) +
                            " diff (8.00, 0.00, 0.00)"));

  // 8 units at 8 units per second take 1 s, or 50 steps; one more is allowed for the step that
  // notices the end.
  const int stretch = StepsIn(cat, CarState::Lengthen);
  EXPECT_GE(stretch, 50);
  EXPECT_LE(stretch, 51);
  EXPECT_EQ(cat->state, CarState::Shorten);
  // The Japanese prefix means "fully stretched"; "fully contracted" is its counterpart further
  // down.
  ASSERT_EQ(LinesStartingWith("伸び切った result ").size(), 1u);
  // Logged before the last move lands: a step short of the path's end.
  EXPECT_EQ(LinesStartingWith("伸び切った result ")[0],
            "伸び切った result " + Vec(cat->Front()->position()) + " totalDiff (8.00, 0.00)");
  // The roles swap here: the front gets its own centre of mass back, and the back, now the moving
  // part, is freed and has its centre set to zero.
  EXPECT_EQ(cat->Back()->constraints(), RigidbodyConstraints2D::None);
  EXPECT_EQ(cat->Front()->centerOfMass(), cat->centerOfMassFront);
  EXPECT_EQ(cat->Back()->centerOfMass(), Vector2());

  const int contraction = StepsIn(cat, CarState::Shorten);
  EXPECT_GE(contraction, 50);
  EXPECT_LE(contraction, 51);
  // Still on the ground: the same frame's state machine lands it at once.
  EXPECT_EQ(cat->state, CarState::Move);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(stateAtEnd, CarState::Shorten) << "the end action runs before the state becomes Flying";
  ASSERT_EQ(LinesStartingWith("縮み切った front ").size(), 1u);
  EXPECT_NEAR(cat->Front()->position().x, start.x + 8.0f, 1e-3f);
  EXPECT_NEAR(cat->Front()->position().y, start.y, 1e-3f);
  EXPECT_EQ(LinesStartingWith("縮み切った front ")[0].rfind("縮み切った front " + Vec(cat->Front()->position()) + " back ", 0), 0u);
  // Exact equality is intended: the contraction ends with the back placed on the front.
  EXPECT_EQ(cat->Back()->position(), cat->Front()->position());
  EXPECT_EQ(cat->Back()->centerOfMass(), cat->centerOfMassBack);
  EXPECT_FALSE(cat->splineRenderer->enabled());
  EXPECT_TRUE(cat->joint->enabled());
  // Gravity returns together with the joint, once both halves are in the same place.
  for (const Ref<Rigidbody2D>& b : cat->allBodies) EXPECT_FLOAT_EQ(b->gravityScale(), 1.0f);
  EXPECT_EQ(ended, 1);
}

TEST_F(CatDrawMoveTest, AtTheStartTheFrontStaysAndTheBackSitsOneTenthBehind) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  const Vector2 front = cat->Front()->position();
  cat->BeginDrawMove(Shared(StraightPath({3, 1}, 30)), nullptr, true);
  // The offset runs along the back's own right axis, which is already turned toward the path at
  // this point.
  const Vector3 backRight = cat->carBodies[1]->transform()->right();
  const Vector3 expected = cat->FrontPosition() - backRight * 0.1f;
  EXPECT_NEAR((cat->carBodies[1]->transform()->position() - expected).magnitude(), 0.0f, 1e-4f);
  Steps(1);
  EXPECT_NEAR((cat->Front()->position() - front).magnitude(), 0.0f, 1e-3f) << "t = 0 moves nothing";
  // The body spline: n + 2 points, ending splineOffset past the front.
  const auto& line = cat->splineLine->GetPositions();
  ASSERT_GE(line.size(), 4u);
  EXPECT_EQ(line.size(), cat->lengthenPositions.size() + 2);
  // The spline's tip lies 0.1 beyond the front along the front's right axis, so the drawn body
  // reaches past the front body's centre.
  const Vector3 tip = cat->FrontPosition() + cat->carBodies[0]->transform()->right() * 0.1f;
  EXPECT_NEAR((line.back() - tip).magnitude(), 0.0f, 1e-3f);
}

TEST_F(CatDrawMoveTest, UpwardStrokeLiftsTheFrontWithGravityOffAndFallsAfterwards) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  // A real stroke, drawn upward somewhere on screen and moved to the origin.
  Velta::Utilities::Draw::DrawPositionData stroke;
  stroke.Initialize(0.1f);
  stroke.BeginDraw({10, 20, 0});
  // Thirty points 0.1 apart give the length of 3 that is checked below.
  for (int i = 1; i <= 30; ++i) stroke.Drawing({10, 20 + 0.1f * static_cast<float>(i), 0});
  stroke.EndDraw();
  stroke.MoveShiftZeroOrigin(0);
  ASSERT_NEAR(stroke.GetLength(0), 3.0f, 1e-3f);

  const Vector2 start = cat->Front()->position();
  const float backY = cat->Back()->position().y;
  cat->BeginDrawMove(stroke, nullptr, true);
  float lastY = start.y;
  // The loop ends with the state change; the small tolerance lets the front stand still for a
  // step, as it does at t = 0.
  while (cat->state == CarState::Lengthen) {
    Steps(1);
    EXPECT_GE(cat->Front()->position().y, lastY - 1e-4f) << "the front only rises";
    lastY = cat->Front()->position().y;
    // The back stays below. It is placed from the front's pose before this
    // step's move lands, so it trails the path's start by up to one step of
    // travel (drawMoveSpeed x fixed step = 0.16).
    EXPECT_LT(cat->Back()->position().y, backY + 0.01f);
    // One step of 0.16 plus a margin of 0.01.
    EXPECT_GT(cat->Back()->position().y, backY - 0.17f);
  }
  Steps(1);  // the stretch's last move lands in the next physics step
  EXPECT_NEAR(cat->Front()->position().y, start.y + 3.0f, 1e-3f);
  EXPECT_NEAR(cat->Front()->position().x, start.x, 1e-3f);
  // DeltaAngle folds the rotation into half a turn either way, so extra full turns do not matter.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, cat->Front()->rotation()), 90.0f, 0.5f) << "nose along the stroke";
  const float top = cat->Front()->position().y;
  while (cat->state == CarState::Shorten) {
    Steps(1);
    // The front hangs in the air all through Shorten, because gravity is still off.
    EXPECT_NEAR(cat->Front()->position().y, top, 1e-3f) << "no fall before the contraction ends";
  }
  // The front is 3 units up, so no ground is touched and Flying lasts, unlike in the flat stroke
  // above.
  EXPECT_EQ(cat->state, CarState::Flying);
  EXPECT_NEAR(cat->Back()->position().y, top, 1e-3f);
  Steps(15);
  // Fifteen steps are 0.3 s of falling.
  EXPECT_LT(cat->Front()->position().y, top - 0.2f) << "falls once gravity is back";
  // Above 0 rules out both a timeout, which gives -1, and a state that had already changed.
  ASSERT_GT(StepsIn(cat, CarState::Flying), 0);
  EXPECT_EQ(cat->state, CarState::Move);
}

TEST_F(CatDrawMoveTest, LeavingAPathMoveInTheAirTurnsTowardTheGroundBelow) {
  // A ledge 8 up that ends at x = 1, over a 20 degree slope.
  Box({-4, 7.5f}, {10, 1}, 0.0f, "Ledge");
  Box({6, -2}, {40, 1}, 20.0f, "Slope");
  Cat* cat = Landed({-1.5f, 8 + play_test::kRideHeight + 0.05f});
  ASSERT_NE(cat, nullptr);
  cat->BeginMove();
  Steps(5);
  // Straight out over the edge: the vehicle ends the move in the air.
  cat->BeginDrawMove(Shared(StraightPath({4, 0}, 40)), nullptr, true);
  // From about x = -1.5 a stroke of 4 ends near 2.5, well past the ledge's end at 1.
  ASSERT_GT(StepsUntil([&] { return cat->state == CarState::Flying; }), 0);
  ASSERT_FALSE(cat->IsOnObject());
  float angle = 0;
  ASSERT_GT(StepsUntil([&] {
              // Read before the contact test in every step, so the value kept is the one at first
              // contact.
              angle = Mathf::DeltaAngle(0.0f, cat->Front()->rotation());
              return cat->IsOnObject();
            }),
            0);
  EXPECT_GT(angle, 12.0f) << "turned counter-clockwise toward the slope's normal while falling";
  // The slope is 20 degrees; the range allows for a turn that is not quite finished, or slightly
  // past it, at touchdown.
  EXPECT_LT(angle, 22.0f);
  EXPECT_EQ(cat->state, CarState::Move);
}

TEST_F(CatDrawMoveTest, StrokeQueuedWhileStretchingRunsAfterLanding) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  int firstEnded = 0, secondEnded = 0;
  bool waitingAtFirstEnd = false;
  // This stroke is about 1.8 units long and stretches for some 11 steps, so it is still running
  // when the next one arrives after 3.
  cat->BeginDrawMove(Shared(StraightPath({1.5f, 1.0f}, 15)), [&] {
    ++firstEnded;
    waitingAtFirstEnd = cat->HasNextDrawAction();  // the game flow keeps that stroke's line then
  }, true);
  Steps(3);
  cat->BeginDrawMove(Shared(StraightPath({2.0f, 0.0f}, 20)), Count(secondEnded), true);
  EXPECT_TRUE(cat->HasNextDrawAction());
  // The running stroke is not interrupted; the count rises only when a stroke really starts.
  EXPECT_EQ(cat->DrawMoveCount(), 1);
  EXPECT_EQ(cat->state, CarState::Lengthen);

  ASSERT_GT(StepsUntil([&] { return cat->state == CarState::Flying; }), 0);
  EXPECT_EQ(firstEnded, 1);
  EXPECT_TRUE(waitingAtFirstEnd);
  EXPECT_EQ(secondEnded, 0);
  EXPECT_TRUE(cat->HasNextDrawAction()) << "kept while the vehicle is in the air";
  ASSERT_GT(StepsIn(cat, CarState::Flying), 0);
  EXPECT_EQ(cat->state, CarState::Move) << "landed first";
  EXPECT_EQ(cat->DrawMoveCount(), 1);
  // Landing only changes the state to Move. The waiting stroke starts one step later.
  Steps(1);
  EXPECT_EQ(cat->DrawMoveCount(), 2);
  EXPECT_EQ(cat->state, CarState::Lengthen);
  EXPECT_FALSE(cat->HasNextDrawAction());
  ASSERT_GT(StepsUntil([&] { return secondEnded == 1; }), 0);
}

TEST_F(CatDrawMoveTest, OfTwoStrokesQueuedInTheAirOnlyTheLastRuns) {
  Ground();
  Cat* cat = Vehicle({0, 3});
  ASSERT_NE(cat, nullptr);
  // Set by hand, since a new vehicle is not in Flying by itself and the strokes must find it
  // airborne.
  cat->state = CarState::Flying;
  int firstEnded = 0, secondEnded = 0;
  const auto first = Shared(StraightPath({0, 2}, 20));
  const auto second = Shared(StraightPath({3, 0}, 30));
  cat->BeginDrawMove(first, Count(firstEnded), true);
  // There is one waiting slot, so this replaces the first stroke, whose end action then never
  // runs.
  cat->BeginDrawMove(second, Count(secondEnded), true);
  EXPECT_EQ(cat->state, CarState::Flying) << "airborne: both are queued";
  Log::Clear();
  ASSERT_GT(StepsUntil([&] { return cat->state == CarState::Lengthen; }), 0);
  EXPECT_EQ(cat->DrawMoveCount(), 1);
  const auto started = LinesStartingWith("length ");
  ASSERT_EQ(started.size(), 1u);
  // The lengths differ, 2 against 3, so the logged length tells which stroke started.
  EXPECT_EQ(started[0].rfind("length " + Num(second->length) + " position ", 0), 0u) << started[0];
  ASSERT_GT(StepsUntil([&] { return cat->state == CarState::Move; }), 0);
  Steps(5);
  EXPECT_EQ(firstEnded, 0);
  EXPECT_EQ(secondEnded, 1);
  EXPECT_EQ(cat->DrawMoveCount(), 1);
}

TEST_F(CatDrawMoveTest, StrokeQueuedBeforeAFallSurvivesTheRespawn) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  // This stroke is cut off by the respawn; only the one queued after it has to survive.
  cat->BeginDrawMove(Shared(StraightPath({2, 2}, 20)), nullptr, true);
  Steps(3);
  cat->BeginDrawMove(Shared(StraightPath({1, 0}, 10)), nullptr, true);
  ASSERT_TRUE(cat->HasNextDrawAction());
  // The game flow puts the root back and respawns the vehicle.
  cat->transform()->SetPosition(Vector3(-5, 2, 0));
  cat->Respawn();
  EXPECT_EQ(cat->state, CarState::Respawn);
  EXPECT_TRUE(cat->HasNextDrawAction());
  ASSERT_GT(StepsIn(cat, CarState::Respawn), 0);
  // Respawn leads back to Move without a new BeginMove call, which is what lets the waiting stroke
  // start.
  EXPECT_EQ(cat->state, CarState::Move);
  Steps(1);
  // The abandoned stroke was counted when it started, so this one is the second.
  EXPECT_EQ(cat->DrawMoveCount(), 2);
  EXPECT_EQ(cat->state, CarState::Lengthen);
}

TEST_F(CatDrawMoveTest, GoalMidStretchPullsTheBackAlongTheCoveredPartAndStops) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  int ended = 0;
  const Vector2 start = cat->Front()->position();
  cat->BeginDrawMove(Shared(StraightPath({8, 0}, 80)), Count(ended), true);
  // 25 steps of 0.16 units make 4.
  Steps(25);  // half-way: 4 units covered
  ASSERT_EQ(cat->state, CarState::Lengthen);
  cat->Goal();
  EXPECT_TRUE(cat->IsGoaled());
  // The goal ends the stretch inside the call, without waiting for the next step.
  EXPECT_EQ(cat->state, CarState::Shorten);
  const float covered = Cat::CalcLength(cat->lengthenPositions);
  // 4 units travelled plus the first point, which lies 0.1 behind the start.
  EXPECT_NEAR(covered, 4.1f, 0.05f) << "the covered path includes the offset point";
  Steps(1);  // the last stretch move lands
  const Vector2 reached = cat->Front()->position();
  EXPECT_NEAR(reached.x - start.x, 4.0f, 0.05f);

  // The added 1 is the step already spent above to let the last move land.
  const int contraction = 1 + StepsIn(cat, CarState::Shorten);
  // 4.1 / 8 / 0.02 is about 25.6 steps, so the contraction time follows the covered part and not
  // the whole path of 8.
  EXPECT_NEAR(static_cast<float>(contraction), covered / 8.0f / 0.02f, 1.5f) << "at drawMoveSpeed";
  // On the ground at once, so the same frame lands it: goaled, it stops.
  EXPECT_EQ(cat->state, CarState::Stop);
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(cat->Front()->position().x, reached.x, 1e-3f) << "the front stayed where the goal found it";
  float top = 0;
  // 100 steps are 2 s, and the highest point in that time must lie above the resting height.
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    top = std::max(top, cat->FrontPosition().y);
  }
  EXPECT_GT(top, play_test::kRideHeight + 0.05f) << "and hops";
  EXPECT_EQ(cat->state, CarState::Stop);
}

// A goal before landing starts the hop timer; landing must not start a
// second one, or the hops come out of step.
TEST_F(CatDrawMoveTest, GoalBeforeLandingKeepsOneHopRhythm) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  cat->goalJumpInterval = 1.0f;  // far longer than a hop's flight
  cat->BeginDrawMove(Shared(StraightPath({4, 0}, 40)), nullptr, true);
  ASSERT_GT(StepsIn(cat, CarState::Lengthen), 0);
  ASSERT_EQ(cat->state, CarState::Shorten);
  cat->Goal();  // contracting: the timer starts now, landing comes 0.5 s later
  ASSERT_GT(StepsUntil([&] { return cat->state == CarState::Stop; }), 0);
  std::vector<int> takeOffs;
  bool wasDown = true;
  for (int i = 0; i < 300; ++i) {  // 6 s
    Steps(1);
    // Down needs both counters above zero, so a take-off is the step in which the first of them
    // drops to zero.
    const bool down = cat->carBodies[2]->counter > 0 && cat->carBodies[3]->counter > 0;
    if (wasDown && !down) takeOffs.push_back(i);
    wasDown = down;
  }
  // Six seconds at one hop per second leave room for at least four take-offs.
  ASSERT_GE(takeOffs.size(), 4u);
  // One interval is 50 steps, and 45 leaves some slack. A second timer, started at landing half a
  // second later, would produce gaps of about 25.
  for (size_t k = 1; k < takeOffs.size(); ++k)
    EXPECT_GE(takeOffs[k] - takeOffs[k - 1], 45) << "hop " << k << " came "
                                                 << (takeOffs[k] - takeOffs[k - 1]) * 0.02f << " s after the last";
}

TEST_F(CatDrawMoveTest, ImmediateShortenToBackReturnsTheFront) {
  Cat* cat = Driving();
  ASSERT_NE(cat, nullptr);
  const Vector2 start = cat->Front()->position();
  cat->BeginDrawMove(Shared(StraightPath({4, 0}, 40)), nullptr, true);
  Steps(20);  // 3.2 units out
  ASSERT_EQ(cat->state, CarState::Lengthen);
  // Contracts the other way round: the front is drawn back to the rear instead of the rear
  // following the front.
  cat->ImmediateShortenToBack();
  EXPECT_EQ(cat->state, CarState::Shorten);
  ASSERT_GT(StepsIn(cat, CarState::Shorten), 0);
  EXPECT_EQ(cat->state, CarState::Flying);
  // Back to the start of the path (the covered part began 0.1 behind it;
  // the move toward the back replaces the stretch's last pending step).
  EXPECT_LT(cat->Front()->position().x, start.x);
  // Bounds the return on the far side too, so the front may end a little behind its start but no
  // further.
  EXPECT_GT(cat->Front()->position().x, start.x - 0.3f);
}

TEST_F(CatDrawMoveTest, StrokeWhileStoppedIsQueuedAndAnUnqueuedOneWhileBusyIsDropped) {
  Ground();
  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  ASSERT_EQ(cat->state, CarState::Stop);
  // Stop cannot take a stroke, so it waits in the slot until BeginMove leads to Move.
  cat->BeginDrawMove(Shared(StraightPath({1, 0}, 10)), nullptr, true);
  EXPECT_TRUE(cat->HasNextDrawAction()) << "not driving: queued";
  Steps(5);
  EXPECT_EQ(cat->DrawMoveCount(), 0) << "waits for Move";
  cat->BeginMove();
  Steps(1);
  EXPECT_EQ(cat->DrawMoveCount(), 1);
  // The first stroke is still stretching and queueing is not allowed, so neither the count nor the
  // slot changes.
  cat->BeginDrawMove(Shared(StraightPath({1, 0}, 10)), nullptr, false);
  EXPECT_EQ(cat->DrawMoveCount(), 1);
  EXPECT_FALSE(cat->HasNextDrawAction());
}
}  // namespace
