/*
 * Checks how command-line words turn into StageCheckOptions. One test parses well-formed lists and
 * compares the resulting fields; the other feeds one faulty list at a time and compares the text
 * of the exception. Both hand the words and the content folder straight to Parse, so no tool
 * process is started.
 */
#include <gtest/gtest.h>

#include "tools/stagecheck/StageCheckOptions.h"

TEST(StageCheckOptions, ReadsTheFlagsOfEachMode) {
  auto o = StageCheckOptions::Parse({"--run", "3", "--script", "s.txt", "--width", "1080", "--height", "1920", "--shot",
                                     "120:a.png", "--frames", "600"},
                                    "content");
  EXPECT_EQ(o.run, 3);
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 1920);
  EXPECT_EQ(o.frames, 600);
  ASSERT_EQ(o.shots.size(), 1u);
  EXPECT_EQ(o.shots[0].first, 120);
  EXPECT_EQ(o.shots[0].second, "a.png");
  EXPECT_EQ(o.content, "content");
  // Here one flag takes several values: both words after it become skins.
  o = StageCheckOptions::Parse({"--lint-skins", "Tabby", "Calico"}, "content");
  EXPECT_EQ(o.skins, (std::vector<std::string>{"Tabby", "Calico"}));
}

TEST(StageCheckOptions, BadValuesAreClearErrors) {
  // The bad numbers cover values outside the range, trailing letters and a leading plus sign. The
  // twenty nines do not fit in 64 bits and must give the same range message. The cases "--run 2"
  // and "--solve 2" have a valid number but lack the option that must go with it.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--width", "20000"}, "--width needs a whole number from 16 to 8192, not '20000'"},
      {{"--width", "-5"}, "--width needs a whole number from 16 to 8192, not '-5'"},
      {{"--height", "960px"}, "--height needs a whole number from 16 to 8192, not '960px'"},
      {{"--stage", "0"}, "--stage needs a whole number from 1 to 1000000, not '0'"},
      {{"--stage", "99999999999999999999"}, "--stage needs a whole number from 1 to 1000000, not '99999999999999999999'"},
      {{"--frames", "+5"}, "--frames needs a whole number from 1 to 100000000, not '+5'"},
      {{"--icon-size", "4"}, "--icon-size needs a whole number from 16 to 8192, not '4'"},
      {{"--shot", "120"}, "--shot needs FRAME:FILE, not '120'"},
      {{"--shot", "x:a.png"}, "--shot frame needs a whole number from 1 to 100000000, not 'x'"},
      {{"--run"}, "--run needs a value"},
      {{"--run", "2"}, "--run needs --script FILE"},
      {{"--solve", "2"}, "--solve needs --plan FILE"},
      {{"--fly"}, "unknown option '--fly'"},
  };
  for (const auto& c : cases) {
    try {
      StageCheckOptions::Parse(c.args, "content");
      // Reached only when Parse returns normally. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << c.args[0] << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}
