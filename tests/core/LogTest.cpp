/*
 * Checks where log lines end up: the memory buffer, the file and stderr, each with its own rule
 * for what it takes. Log is shared by the whole process, so the fixture gives every test a fresh
 * directory and an empty buffer, and restores the echo settings afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {
// Binary mode keeps the bytes as written, so sizes can be held against the file limit.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-log-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string.
    dir = mkdtemp(tmpl.data());
    Log::Clear();
  }
  ~LogTest() override {
    // The file is closed before its directory is removed.
    Log::CloseFile();
    Log::SetEchoLevel(LogLevel::Info);
    Log::SetEcho(std::getenv("PATHPAW_LOG_ECHO") != nullptr);
    Log::Clear();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(LogTest, DebugLinesGoToTheFileAndTheBufferButNotToStderrUnlessAsked) {
  // The "sub" directory does not exist yet, so OpenFile has to create it.
  ASSERT_TRUE(Log::OpenFile(dir / "sub" / "pathpaw.log"));
  Log::SetEcho(true);
  testing::internal::CaptureStderr();
  Log::Debug("length 3.5");
  Log::Info("screenshot written to a.png");
  Log::Warning("odd");
  Log::Error("bad");
  const std::string quiet = testing::internal::GetCapturedStderr();
  Log::SetEchoLevel(LogLevel::Debug);
  testing::internal::CaptureStderr();
  Log::Debug("interstitial requested (1)");
  const std::string verbose = testing::internal::GetCapturedStderr();

  EXPECT_EQ(quiet, "screenshot written to a.png\nwarning: odd\nerror: bad\n");
  EXPECT_EQ(verbose, "interstitial requested (1)\n");
  EXPECT_EQ(ReadAll(dir / "sub" / "pathpaw.log"),
            "length 3.5\nscreenshot written to a.png\nwarning: odd\nerror: bad\ninterstitial requested (1)\n");
  ASSERT_EQ(Log::Recent().size(), 5u);
  EXPECT_EQ(Log::Recent()[0].level, LogLevel::Debug);
  EXPECT_TRUE(Log::Contains("length 3.5"));
}

TEST_F(LogTest, TheFileIsBoundedByMovingItAsideOnce) {
  const auto file = dir / "pathpaw.log";
  std::ofstream(file) << "from an earlier run\n";
  ASSERT_TRUE(Log::OpenFile(file, 100));
  // The lines come to 940 bytes against a limit of 100, so the file is moved aside several times,
  // and each move replaces the older one. That is how the earlier run's text disappears.
  for (int i = 0; i < 50; ++i) Log::Debug("line " + std::to_string(i) + " of the run");
  Log::CloseFile();
  const std::string now = ReadAll(file), before = ReadAll(dir / "pathpaw.log.1");
  EXPECT_LE(now.size(), 100u);
  EXPECT_LE(before.size(), 100u);
  EXPECT_NE(now.find("line 49 of the run\n"), std::string::npos) << "the newest line is kept";
  EXPECT_EQ(before.find("from an earlier run"), std::string::npos) << "only one older file is kept";
  EXPECT_FALSE(std::filesystem::exists(dir / "pathpaw.log.2"));
  // A log that cannot be opened is reported and the buffer goes on.
  EXPECT_FALSE(Log::OpenFile(dir / "pathpaw.log" / "inside-a-file"));
  Log::Debug("still buffered");
  EXPECT_TRUE(Log::Contains("still buffered"));
}
}  // namespace
