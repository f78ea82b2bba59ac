#include <gtest/gtest.h>

#include "engine/render/Screen.h"

TEST(ScreenScale, AResizedWindowKeepsTheRenderScale) {
  Screen::Reset();
  Screen::SetNativeSize(1000, 2000, 96);
  Screen::SetResolution(800, 1600, false);
  Screen::SetNativeSize(2000, 1000, 96);  // turned to landscape
  EXPECT_EQ(Screen::width(), 1600);
  EXPECT_EQ(Screen::height(), 800);
  EXPECT_FLOAT_EQ(Screen::renderScaleX(), 0.8f);
  Screen::SetNativeSize(2000, 1000, 96);  // unchanged: no drift
  EXPECT_EQ(Screen::width(), 1600);
  Screen::SetResolution(2000, 1000, false);  // the window's own size ends the scaling
  Screen::SetNativeSize(500, 500, 96);
  EXPECT_EQ(Screen::width(), 500);
  Screen::Reset();
}
