#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLineTest, ParsesOptionsAndRejectsWhatItDoesNotKnow) {
  std::string err;
  auto c = CommandLine::Parse({"--headless", "--frames", "120", "--screenshot", "out.png", "--data-dir", "/tmp/x"}, err);
  ASSERT_TRUE(c) << err;
  EXPECT_TRUE(c->headless);
  EXPECT_EQ(c->frames, 120);
  EXPECT_EQ(c->screenshot, "out.png");
  EXPECT_EQ(c->dataDir, "/tmp/x");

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
    err.clear();
    EXPECT_FALSE(CommandLine::Parse(b.args, err));
    EXPECT_EQ(err, b.error);
  }
}
