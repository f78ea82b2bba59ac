/*
 * Checks screen insets given as text at three levels: parsing the string, fitting the numbers to a
 * screen size, and starting a headless engine with the setting in its environment. The last level
 * reads the outcome back from Screen and the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/render/SafeAreaInsets.h"
#include "tests/render/RenderFixture.h"

// Infinity parses as a number and fails the range check, while 1e39, too large for a float,
// already fails as a number.
TEST(SafeAreaInsets, ReadsFourFiniteInsetsThatLeaveSomeOfTheScreen) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  } cases[] = {
      {"10,0,44,34", ""},
      {" 10 , 0 , 44 , 34 ", ""},
      {"0,0,0,0", ""},
      {"nan,nan,nan,nan", "inset nan is not a finite number of pixels from 0 up"},
      {"inf,0,0,0", "inset inf is not a finite number of pixels from 0 up"},
      {"0,0,-1,0", "inset -1 is not a finite number of pixels from 0 up"},
      {"1,2,3", "four numbers, not 3"},
      {"1,2,3,4,5", "four numbers, not more"},
      {"1,,3,4", "'' is not a number"},
      {"1x,0,0,0", "'1x' is not a number"},
      {"1e39,0,0,0", "'1e39' is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto insets = SafeAreaInsets::Parse(c.text, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(insets.has_value(), *c.error == '\0');
  }
  // Each pair of insets is summed against its own side: 269 + 270 leaves 1 of 540 and is refused,
  // 135 + 135 leaves 270 and passes.
  struct Fit {
    SafeAreaInsets insets;
    const char* error;
  } fits[] = {
      {{100, 100, 200, 200}, ""},
      {{600, 0, 0, 0}, "left and right insets 600 + 0 cover the screen's width 540"},
      {{270, 270, 0, 0}, "left and right insets 270 + 270 cover the screen's width 540"},
      {{0, 0, 1e30f, 0}, "top and bottom insets 1e+30 + 0 cover the screen's height 960"},
      {{0, 0, 900, 0}, "top and bottom insets 900 + 0 leave less than half the screen's height 960"},
      {{269, 270, 0, 0}, "left and right insets 269 + 270 leave less than half the screen's width 540"},
      {{135, 135, 240, 240}, ""},  // exactly half of each side stays
  };
  for (const auto& f : fits) EXPECT_EQ(f.insets.Check(540, 960), f.error);
}

TEST_F(RenderTest, UnusableSafeAreaSettingIsRefusedWithAWarning) {
  for (const char* env : {"nan,nan,nan,nan", "600,0,0,0", "0,0,0,1e30", "inf", "0,0,900,0", "269,270,0,0"}) {
    SCOPED_TRACE(env);
    TearDown();
    setenv("PATHPAW_SAFE_AREA", env, 1);
    // Cleared after the old engine is gone, so a warning found below comes from this start.
    Log::Clear();
    Open(540, 960);
    // One bad inset drops the whole setting: the safe area is then the full screen.
    const Rect safe = Screen::safeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.y, 0);
    EXPECT_EQ(safe.width, 540);
    EXPECT_EQ(safe.height, 960);
    bool warned = false;
    for (const auto& e : Log::Recent())
      warned |= e.level == LogLevel::Warning && e.text.rfind("PATHPAW_SAFE_AREA must be left,right,top,bottom", 0) == 0;
    EXPECT_TRUE(warned);
  }
  TearDown();
  setenv("PATHPAW_SAFE_AREA", "10,20,30,40", 1);
  Open(540, 960);
  // Unset before any check, so later tests start without it.
  unsetenv("PATHPAW_SAFE_AREA");
  const Rect safe = Screen::safeArea();
  // The rect's y counts from the bottom, so it is the bottom inset; width is 540 - 10 - 20, height
  // 960 - 30 - 40.
  EXPECT_EQ(safe.x, 10);
  EXPECT_EQ(safe.y, 40);
  EXPECT_EQ(safe.width, 510);
  EXPECT_EQ(safe.height, 890);
}
