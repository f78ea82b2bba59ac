/*
 * Checks the command line parser from the outside: accepted arguments must land in the parsed
 * fields, and refused ones must give no result and an exact error text. Most checks walk a small
 * table of cases. Parse hands back its error through the string argument, so a failed success
 * check prints that string to show why.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLineTest, ParsesOptionsAndRejectsWhatItDoesNotKnow) {
  std::string err;
  auto c = CommandLine::Parse(
      {"--headless", "--frames", "120", "--screenshot", "out.png", "--data-dir", "/tmp/x", "--audio-out", "a.wav"}, err);
  ASSERT_TRUE(c) << err;
  EXPECT_TRUE(c->headless);
  EXPECT_EQ(c->frames, 120);
  EXPECT_EQ(c->screenshot, "out.png");
  EXPECT_EQ(c->dataDir, "/tmp/x");
  EXPECT_EQ(c->audioOut, "a.wav");

  // Whole messages are compared, so rewording an error in the parser means changing it here too.
  // "12x" shows that digits followed by anything else are refused, not read as 12.
  struct Bad {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "12x"}, "--frames needs a whole number of frames, not '12x'"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--fly"}, "unknown option '--fly'"},
  };
  for (const auto& b : bad) {
    // The string is shared by all cases, so a message left from the last one must not stand in for
    // this one's.
    err.clear();
    EXPECT_FALSE(CommandLine::Parse(b.args, err));
    EXPECT_EQ(err, b.error);
  }
}

TEST(CommandLineTest, SizeSetsWidthAndHeightWithinBounds) {
  // 16 and 8192 are both allowed; 15 and 8193 in the refused list below lie just outside.
  struct Good {
    const char* size;
    int width, height;
  } good[] = {{"1080x1920", 1080, 1920}, {"16x8192", 16, 8192}, {"800x600", 800, 600}};
  for (const auto& g : good) {
    std::string err;
    auto c = CommandLine::Parse({"--size", g.size}, err);
    ASSERT_TRUE(c) << g.size << ": " << err;
    EXPECT_EQ(c->width, g.width);
    EXPECT_EQ(c->height, g.height);
  }
  std::string none;
  // With no arguments at all the parse succeeds and gives the default size, which the screenshot
  // test in RunTest also counts on.
  auto plain = CommandLine::Parse({}, none);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->width, 540);
  EXPECT_EQ(plain->height, 960);
  // Only digits, a lower-case x and digits are accepted. The last value does not fit 32 bits and
  // must be refused, not wrapped into the range.
  for (const char* bad : {"1080", "1080x", "x1920", "15x100", "100x8193", "-5x100", "+5x100", "10 x10", "1080X1920",
                          "1e3x1e3", "99999999999x1"}) {
    std::string err;
    EXPECT_FALSE(CommandLine::Parse({"--size", bad}, err)) << bad;
    EXPECT_EQ(err, std::string("--size needs WIDTHxHEIGHT, each from 16 to 8192 pixels, not '") + bad + "'");
  }
}

TEST(CommandLineTest, RefusesCombinationsThatCannotWork) {
  struct Bad {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--input", "a.replay", "--record", "b.replay"},
       "--input and --record cannot be combined: a run plays a script or records one"},
      {{"--headless", "--frames", "0", "--screenshot", "x.png"},
       "--screenshot needs a frame to take: --frames 0 runs none"},
  };
  for (const auto& b : bad) {
    std::string err;
    EXPECT_FALSE(CommandLine::Parse(b.args, err));
    EXPECT_EQ(err, b.error);
  }
  // --input is refused only together with --record; with these other flags it parses.
  std::string err;
  auto c = CommandLine::Parse({"--input", "a.replay", "--verbose", "--help"}, err);
  ASSERT_TRUE(c) << err;
  EXPECT_TRUE(c->verbose);
  EXPECT_TRUE(c->help);
}

TEST(CommandLineTest, UsageNamesEveryOptionExitStatusAndVariable) {
  const std::string u = CommandLine::Usage();
  // The exit status entries include their leading blanks, so a change to the layout of the usage
  // text can fail this as well as a missing word.
  for (const char* word : {"--headless", "--frames N", "--size WxH", "--screenshot FILE", "--input FILE", "--record FILE",
                           "--audio-out FILE", "--data-dir DIR", "--verbose", "--version", "--help", "  1  error", "  2  usage",
                           "  3  replay drift", "PATHPAW_DATA_DIR", "XDG_DATA_HOME", "PATHPAW_CONTENT_DIR",
                           "PATHPAW_CIPHER_KEY", "PATHPAW_SAFE_AREA", "PATHPAW_FONT", "PATHPAW_NTP_SERVERS",
                           "PATHPAW_NTP_PORT", "PATHPAW_OFFLINE", "SDL_VIDEODRIVER", "PATHPAW_AD_APP_KEY",
                           "PATHPAW_ANALYTICS", "PATHPAW_ATTRIBUTION_KEY", "PATHPAW_HOUSE_AD_FAILURE", "PATHPAW_PLATFORM",
                           "PATHPAW_TRACKING_AUTHORIZATION", "PATHPAW_FONT_BOLD", "TMPDIR"})
    EXPECT_NE(u.find(word), std::string::npos) << word;
}
