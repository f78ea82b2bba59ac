#include <fstream>
#include <optional>

#include "app/Run.h"
#include "engine/platform/SettingsFile.h"
#include "tests/game/GameFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {
class RunTest : public GameFixture {
 protected:
  ~RunTest() override {
    if (previousContent_.empty())
      unsetenv("PATHPAW_CONTENT_DIR");
    else
      setenv("PATHPAW_CONTENT_DIR", previousContent_.c_str(), 1);
  }
  // The exit status and what went to stderr.
  std::pair<int, std::string> Run(std::vector<std::string> args) {
    std::string error;
    auto cmd = CommandLine::Parse(args, error);
    EXPECT_TRUE(cmd) << error;
    if (!cmd) return {-1, error};
    ForgetProcessState();
    Log::SetEcho(true);  // as in the executable
    testing::internal::CaptureStderr();
    const int status = RunGame(*cmd);
    std::string err = testing::internal::GetCapturedStderr();
    Log::SetEcho(std::getenv("PATHPAW_LOG_ECHO") != nullptr);
    Log::SetEchoLevel(LogLevel::Info);
    return {status, err};
  }
  void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Width and height from a PNG's header; zeros when it is not one.
  static std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
  }
  std::string previousContent_ = std::getenv("PATHPAW_CONTENT_DIR") ? std::getenv("PATHPAW_CONTENT_DIR") : "";
};

TEST_F(RunTest, AMissingOrBrokenContentFolderIsAnErrorNotABlackWindow) {
  const auto root = dataDir / "content";
  const auto shipped = SettingsFile::DefaultContentRoot();
  ASSERT_TRUE(std::filesystem::is_directory(shipped / "Scenes")) << shipped;
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string message;
  } cases[] = {
      {"missing folder", [] {}, "content folder " + root.string() + " is missing"},
      {"no build settings", [&] { std::filesystem::create_directories(root); }, root.string() + "/settings/build.json lists no scenes"},
      {"first scene without a file",
       [&] { WriteFile(root / "settings/build.json", R"({"scenes": ["Main"]})"); },
       "first scene 'Main' has no readable file " + root.string() + "/Scenes/Main.json"},
      {"first scene that does not read",
       [&] {
         std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
         WriteFile(root / "Scenes/Main.json", "{ not json");
       },
       "first scene 'Main' did not load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root);
    c.make();
    setenv("PATHPAW_CONTENT_DIR", root.c_str(), 1);
    auto [status, err] = Run({"--headless", "--frames", "5", "--data-dir", (dataDir / "data").string()});
    EXPECT_EQ(status, ExitCode::Error);
    EXPECT_NE(err.find("pathpaw: " + c.message), std::string::npos) << err;
  }
}

TEST_F(RunTest, TheScreenshotIsTheLastFrameThatRanWhateverEndedTheRun) {
  const auto quits = dataDir / "quit.input";
  WriteFile(quits, "20 tap 50% 50%\n30 quit\n");
  const auto shot = dataDir / "shot.png";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int width, height;
  } cases[] = {
      {"frames run out", {"--headless", "--frames", "3", "--size", "300x500"}, 300, 500},
      {"the script quits long before", {"--headless", "--frames", "100000", "--input", quits.string()}, 540, 960},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(shot);
    auto args = c.args;
    args.insert(args.end(), {"--screenshot", shot.string()});
    auto [status, err] = Run(args);
    EXPECT_EQ(status, ExitCode::Ok) << err;
    EXPECT_EQ(PngSize(shot), std::make_pair(c.width, c.height));
  }
  // A screenshot that cannot be written fails the run.
  WriteFile(dataDir / "plain-file", "x");
  const auto unwritable = dataDir / "plain-file" / "shot.png";
  auto [status, err] = Run({"--headless", "--frames", "2", "--screenshot", unwritable.string()});
  EXPECT_EQ(status, ExitCode::Error);
  EXPECT_NE(err.find("pathpaw: cannot write the screenshot " + unwritable.string()), std::string::npos) << err;
}
TEST_F(RunTest, DebugLinesGoToTheLogFileAndToStderrOnlyWhenVerbose) {
  // Start, then a stroke while driving: the vehicle logs its path moves.
  const auto script = dataDir / "stroke.input";
  WriteFile(script, "20 tap 270 480\n80 drag 200 400 230 430 260 460 290 480 320 490 350 495\n");
  const auto data = dataDir / "data";
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {"--headless", "--frames", "240", "--input", script.string(), "--data-dir", data.string()};
    if (verbose) args.push_back("--verbose");
    auto [status, err] = Run(args);
    EXPECT_EQ(status, ExitCode::Ok) << err;
    std::ifstream in(data / "pathpaw.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"\nlength ", "GL: "}) {
      EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
      EXPECT_EQ(err.find(line) != std::string::npos, verbose) << line << " on stderr:\n" << err;
    }
  }
}
// The sound of a headless run: 120 frames are 2 s of 16-bit stereo at
// 48 kHz after the 44-byte header; a file that cannot be made or filled is
// an error that names it.
TEST_F(RunTest, AudioOutWritesTheRunsSoundOrSaysWhyNot) {
  const auto wav = dataDir / "a.wav";
  struct Case {
    std::string file;
    std::string error;  // empty: written
  } cases[] = {
      {wav.string(), ""},
      {"/dev/full", "pathpaw: cannot write the sound to /dev/full"},
      {(dataDir / "no such folder" / "a.wav").string(),
       "pathpaw: cannot write the sound to " + (dataDir / "no such folder" / "a.wav").string() + ": No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto [status, err] = Run({"--headless", "--frames", "120", "--audio-out", c.file, "--data-dir", (dataDir / "data").string()});
    if (c.error.empty()) {
      EXPECT_EQ(status, ExitCode::Ok) << err;
      EXPECT_EQ(std::filesystem::file_size(wav), 44u + 120u * 800u * 4u);
    } else {
      EXPECT_EQ(status, ExitCode::Error);
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
  }
}

TEST_F(RunTest, AReplayThatCannotBeWrittenIsAnError) {
  const auto cut = dataDir / "cut.replay";
  struct Case {
    std::string file;
    rlim_t limit;  // 0: none
  } cases[] = {
      {"/dev/full", 0},     // refused at the first line
      {cut.string(), 100},  // the disk fills after a few checkpoints
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::optional<FileSizeLimit> limit;
    if (c.limit) limit.emplace(c.limit);
    auto [status, err] = Run({"--headless", "--frames", "400", "--record", c.file, "--data-dir", (dataDir / "data").string()});
    limit.reset();
    EXPECT_EQ(status, ExitCode::Error);
    EXPECT_NE(err.find("pathpaw: cannot write replay file " + c.file), std::string::npos) << err;
  }
}
}  // namespace
