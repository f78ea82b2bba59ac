#include "tests/render/RenderFixture.h"

namespace {
const Color32 kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);
}

TEST_F(RenderTest, SpriteColourAtCentreAndBackgroundOutside) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color::red(), {0, 0, 0});
  FrameImage img = Frame();
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 200);
  EXPECT_TRUE(Near(img.at(100, 100), kRed));
  EXPECT_TRUE(Near(img.at(5, 5), kBlue));
  EXPECT_TRUE(Near(img.at(195, 100), kBlue));
  // 10 units over 200 pixels: the unit sprite spans 20 pixels each way.
  EXPECT_EQ(RunLength(img, 100, 100, kRed, false), 20);
  EXPECT_EQ(RunLength(img, 100, 100, kRed, true), 20);
}
