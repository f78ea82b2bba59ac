/*
 * Draws lines and measures the strokes in the resulting pixels. The camera shows 20 pixels per
 * world unit with the origin at pixel (100, 100) and rows counted upward, so the point (2, -2)
 * lands on (140, 60). RunLength counts matching pixels through a point, down the column when its
 * last argument is true and along the row when false. Several tests change the same line between
 * frames, so each new frame must use the current settings.
 */
#include "engine/render/LineRenderer.h"
#include "tests/render/RenderFixture.h"

namespace {
}

class LineTest : public RenderTest {
 protected:
  // Gives the line one width and one colour throughout and leaves caps, corners and space at their
  // defaults: flat, mitred and world.
  LineRenderer* MakeLine(std::vector<Vector3> points, float width) {
    auto* l = GameObject::Create("Line")->AddComponent<LineRenderer>();
    l->SetPositions(std::move(points));
    l->startWidth = l->endWidth = width;
    l->startColor = l->endColor = Color::red();
    return l;
  }
};

TEST_F(LineTest, WidthIsInWorldUnits) {
  MakeCamera(5, Color::blue());  // 20 px per unit
  for (float width : {0.5f, 1.0f, 0.25f}) {
    SCOPED_TRACE(width);
    auto* l = MakeLine({{-3, 0, 0}, {3, 0, 0}}, width);
    FrameImage img = Frame();
    EXPECT_EQ(RunLength(img, 100, 100, kRed, true), static_cast<int>(width * 20));
    EXPECT_EQ(RunLength(img, 100, 100, kRed, false), 120);  // flat caps end at the points
    // Removed before the next width: the 0.25 line would otherwise be measured on top of the 1.0
    // one and give 20 pixels, not 5.
    Object::DestroyImmediate(l->gameObject());
  }
}

TEST_F(LineTest, WidthFollowsStartToEndAndCurveAndMultiplier) {
  MakeCamera(5, Color::blue());
  auto* l = MakeLine({{-4, 0, 0}, {4, 0, 0}}, 0);
  l->startWidth = 0.2f;
  l->endWidth = 1.0f;
  FrameImage img = Frame();
  EXPECT_EQ(RunLength(img, 100, 100, kRed, true), 12);  // 0.6 at the middle
  // The curve takes the place of the start and end widths: a constant 1 times the multiplier 0.5
  // is 10 pixels at both ends.
  l->widthCurve = AnimationCurve::Linear(0, 1, 1, 1);
  l->widthMultiplier = 0.5f;
  img = Frame();
  EXPECT_EQ(RunLength(img, 30, 100, kRed, true), 10);
  EXPECT_EQ(RunLength(img, 170, 100, kRed, true), 10);
}

TEST_F(LineTest, RoundCapsReachHalfTheWidthPastTheEnds) {
  MakeCamera(5, Color::blue());
  auto* l = MakeLine({{-3, 0, 0}, {3, 0, 0}}, 1.0f);
  FrameImage flat = Frame();
  // The line ends at pixel 160 and half its width is 10 pixels, so 165 is covered only with a cap
  // and 172 never.
  EXPECT_TRUE(Near(flat.at(100 + 60 + 5, 100), kBlue));
  l->numCapVertices = 8;
  FrameImage round = Frame();
  EXPECT_TRUE(Near(round.at(100 + 60 + 5, 100), kRed));
  EXPECT_TRUE(Near(round.at(100 - 60 - 5, 100), kRed));
  EXPECT_TRUE(Near(round.at(100 + 60 + 12, 100), kBlue));
  // The cap is round: the corner of the square it would be is not covered.
  EXPECT_TRUE(Near(round.at(100 + 60 + 8, 100 + 8), kBlue));
}

TEST_F(LineTest, JoinsCoverTheOuterCornerAndRoundJoinsAreRound) {
  MakeCamera(5, Color::blue());
  // An L: right then up; the outer corner is at the lower right.
  auto* l = MakeLine({{-3, -2, 0}, {2, -2, 0}, {2, 3, 0}}, 1.0f);
  const int cx = 100 + 40, cy = 100 - 40;  // the corner point
  FrameImage mitre = Frame();
  EXPECT_TRUE(Near(mitre.at(cx + 8, cy - 8), kRed));  // the mitre's square corner
  // 15 pixels from both centre lines, while the stroke reaches only 10.
  EXPECT_TRUE(Near(mitre.at(cx - 15, cy + 15), kBlue));  // inside the bend, off the stroke
  l->numCornerVertices = 6;
  FrameImage round = Frame();
  EXPECT_TRUE(Near(round.at(cx + 9, cy), kRed));
  EXPECT_TRUE(Near(round.at(cx, cy - 9), kRed));
  // About 8.5 pixels from the corner point, within the radius of 10; the next probe is about 12.7
  // away.
  EXPECT_TRUE(Near(round.at(cx + 6, cy - 6), kRed));  // on the arc's inside
  EXPECT_TRUE(Near(round.at(cx + 9, cy - 9), kBlue));  // beyond the arc
}

TEST_F(LineTest, GradientColoursAlongTheLength) {
  MakeCamera(5, Color::blue());
  auto* l = MakeLine({{-4, 0, 0}, {4, 0, 0}}, 1.0f);
  l->colorGradient.colorKeys = {{Color::green(), 1.0f}, {Color::red(), 0.0f}};  // any order
  FrameImage img = Frame();
  // Pixel 22 lies about 1.5% along the 160-pixel line, hence nearly pure red.
  EXPECT_TRUE(Near(img.at(22, 100), Color32(250, 5, 0), 6));
  EXPECT_TRUE(Near(img.at(178, 100), Color32(5, 250, 0), 6));
  EXPECT_TRUE(Near(img.at(100, 100), Color32(128, 127, 0), 4));
}

TEST_F(LineTest, LocalSpaceFollowsTheTransform) {
  MakeCamera(5, Color::blue());
  auto* l = MakeLine({{-1, 0, 0}, {1, 0, 0}}, 0.5f);
  l->transform()->SetPosition({2, 2, 0});
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));  // world points ignore the transform
  l->useWorldSpace = false;
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), kBlue));
  // The line's centre moved by (2, 2), which is 40 pixels each way.
  EXPECT_TRUE(Near(img.at(140, 140), kRed));
  EXPECT_EQ(RunLength(img, 140, 140, kRed, false), 40);
}

TEST_F(LineTest, PointEditsAndDegenerateLines) {
  MakeCamera(5, Color::blue());
  auto* l = MakeLine({}, 1.0f);
  l->SetPositionCount(1);
  EXPECT_TRUE(Near(Frame().at(100, 100), kBlue));  // one point draws nothing
  l->SetPositionCount(3);
  l->SetPosition(0, {-2, 0, 0});
  // A segment of no length has no direction to build a stroke from.
  l->SetPosition(1, {-2, 0, 0});  // a repeated point is skipped
  l->SetPosition(2, {2, 0, 0});
  EXPECT_EQ(l->GetPosition(2), Vector3(2, 0, 0));
  l->SetPosition(7, {9, 9, 9});  // outside: refused
  EXPECT_TRUE(Log::Contains("LineRenderer.SetPosition: index 7 outside 3 points"));
  EXPECT_EQ(l->positionCount(), 3);
  FrameImage img = Frame();
  // Four units long, so neither the repeated point nor the refused one changed the stroke.
  EXPECT_EQ(RunLength(img, 100, 100, kRed, false), 80);
  l->SetEnabled(false);
  EXPECT_TRUE(Near(Frame().at(100, 100), kBlue));
}
