/*
 * Plays whole runs of the game from command line arguments and checks the exit status, what went
 * to stderr and the files left behind. The fixture's Run calls RunGame inside the test process,
 * while the signal test starts the real executable as a child. Scripts, replays and damaged
 * content folders are written below dataDir first and then named in the arguments or the
 * environment. Environment variables and loaded game data outlive a single run, so tests that
 * change them drop or restore them.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "app/Run.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/SettingsFile.h"
#include "tests/game/GameFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {
class RunTest : public GameFixture {
 protected:
  // Puts back the content folder setting, which a test may have pointed at a folder of its own. An
  // empty saved value means the variable is removed, so one that was set but empty ends up unset.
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
    // A refused command line gives -1, so the caller's status check fails as well and nothing is
    // run.
    if (!cmd) return {-1, error};
    // Many runs share this one process, so what the last one loaded is dropped first, as if the
    // game had just been started.
    ForgetProcessState();
    Log::SetEcho(true);  // as in the executable
    testing::internal::CaptureStderr();
    const int status = RunGame(*cmd);
    std::string err = testing::internal::GetCapturedStderr();
    // The echo returns to what the environment asks for and the level to Info, so a --verbose run
    // does not change what later tests print.
    Log::SetEcho(std::getenv("PATHPAW_LOG_ECHO") != nullptr);
    Log::SetEchoLevel(LogLevel::Info);
    return {status, err};
  }
  // Replaces any old content and makes the missing parent folders, so a case can write
  // settings/build.json below a root that was just removed.
  void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Width and height from a PNG's header; zeros when it is not one.
  static std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk type, then the
    // width at 16 and the height at 20.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG numbers are big-endian. For a width of 300 the bytes are 0, 0, 1 and 44, which gives 256
    // + 44.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
  }
  // Read while the fixture is built, before the test body can change it. The null check comes
  // first because a string cannot be made from a null pointer.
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
      {"no build settings", [&] { std::filesystem::create_directories(root); }, root.string() + "/settings/build.json is missing"},
      {"build settings that are not JSON",
       [&] { WriteFile(root / "settings/build.json", "scenes: Main"); },
       root.string() + "/settings/build.json is damaged (not a JSON object)"},
      {"build settings without scenes",
       [&] { WriteFile(root / "settings/build.json", R"({"scenes": []})"); },
       root.string() + "/settings/build.json lists no scenes"},
      {"first scene without a file",
       [&] { WriteFile(root / "settings/build.json", R"({"scenes": ["Main"]})"); },
       "first scene 'Main' has no readable file " + root.string() + "/Scenes/Main.json"},
      {"first scene that does not read",
       [&] {
         // The shipped content is copied whole and one file then overwritten, so that file alone
         // can cause the error. The later cases work the same way.
         std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
         WriteFile(root / "Scenes/Main.json", "{ not json");
       },
       "first scene 'Main' did not load"},
      {"damaged layer names",
       [&] {
         std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
         // Two entries are well below 32; it is the number 5 among the names that makes the list
         // invalid.
         WriteFile(root / "settings/layers.json", R"({"layers": ["Default", 5]})");
       },
       root.string() + "/settings/layers.json is damaged (\"layers\" must list at most 32 names)"},
      {"damaged key settings",
       [&] {
         std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
         WriteFile(root / "settings/keys.json", R"({"cipherKey": "rnm)");
       },
       root.string() + "/settings/keys.json is damaged (not a JSON object)"},
      {"key settings without the cipher key",
       [&] {
         std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
         // This is valid JSON, so the run gets past the settings and fails only when the master
         // data is to be read.
         WriteFile(root / "settings/keys.json", R"({"adAppKey": "5c3e9a17b"})");
       },
       "the cipher key does not read the master data (check PATHPAW_CIPHER_KEY and settings/keys.json): "
       "master data 'Data/DownloadDate' does not decipher: the cipher key setting is missing"},
      {"a cipher key that is not the content's",
       [&] {
         std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
         // Here the copied content stays intact and the wrong key comes from the environment,
         // which is why the loop restores that variable after each case.
         setenv("PATHPAW_CIPHER_KEY", "0123456789abcdef-not-the-key", 1);
       },
       "the cipher key does not read the master data (check PATHPAW_CIPHER_KEY and settings/keys.json): "
       "master data 'Data/DownloadDate' does not decipher"},
  };
  const char* key = std::getenv("PATHPAW_CIPHER_KEY");
  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  const std::string keyBefore = key ? key : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from nothing; the first one needs the folder to be absent.
    std::filesystem::remove_all(root);
    c.make();
    setenv("PATHPAW_CONTENT_DIR", root.c_str(), 1);
    auto [status, err] = Run({"--headless", "--frames", "5", "--data-dir", (dataDir / "data").string()});
    EXPECT_EQ(status, ExitCode::Error);
    EXPECT_NE(err.find("pathpaw: " + c.message), std::string::npos) << err;
    if (keyBefore.empty())
      unsetenv("PATHPAW_CIPHER_KEY");
    else
      setenv("PATHPAW_CIPHER_KEY", keyBefore.c_str(), 1);
  }
}

TEST_F(RunTest, TheScreenshotIsTheLastFrameThatRanWhateverEndedTheRun) {
  const auto quits = dataDir / "quit.input";
  // The quit at 30 comes long before the 100000 frames allowed, so the second case ends by the
  // script and not by the frame count.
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
    // Without this the second case could pass on the picture left by the first.
    std::filesystem::remove(shot);
    auto args = c.args;
    args.insert(args.end(), {"--screenshot", shot.string()});
    auto [status, err] = Run(args);
    EXPECT_EQ(status, ExitCode::Ok) << err;
    // A missing or unreadable picture gives zeros, so this also checks that one was written.
    // Without --size the default of 540 by 960 applies.
    EXPECT_EQ(PngSize(shot), std::make_pair(c.width, c.height));
  }
  // A screenshot that cannot be written fails the run.
  WriteFile(dataDir / "plain-file", "x");
  // A plain file cannot have children, so this path fails whatever the user's permissions are.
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
    // The log must come from this run alone, or the lines of the quiet run could satisfy the
    // verbose one.
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {"--headless", "--frames", "240", "--input", script.string(), "--data-dir", data.string()};
    if (verbose) args.push_back("--verbose");
    auto [status, err] = Run(args);
    EXPECT_EQ(status, ExitCode::Ok) << err;
    std::ifstream in(data / "pathpaw.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading newline ties "length" to the start of a log line, so the word inside another
    // message does not count.
    for (const char* line : {"\nlength ", "GL: "}) {
      EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
      // Compared with the flag itself, so both a quiet run that prints the line and a verbose run
      // that omits it fail.
      EXPECT_EQ(err.find(line) != std::string::npos, verbose) << line << " on stderr:\n" << err;
    }
  }
}
// The sound of a headless run: 120 frames are 2 s of 16-bit stereo at
// 48 kHz after the 44-byte header; a file that cannot be made or filled is
// an error that names it.
TEST_F(RunTest, AudioOutWritesTheRunsSoundOrSaysWhyNot) {
  const auto wav = dataDir / "a.wav";
  // The two failures differ in their moment: /dev/full can be opened but refuses the data, while a
  // path in an absent folder cannot be opened at all.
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
      // 48000 samples a second over 60 frames make 800 per frame, each 4 bytes for two 16-bit
      // channels. 120 frames therefore give 384000 bytes, plus 44 of header.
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
    // The limit lasts as long as the object, and a case with 0 creates none.
    std::optional<FileSizeLimit> limit;
    if (c.limit) limit.emplace(c.limit);
    auto [status, err] = Run({"--headless", "--frames", "400", "--record", c.file, "--data-dir", (dataDir / "data").string()});
    // Lifted right after the run, so it does not touch what the test process writes from here on.
    limit.reset();
    EXPECT_EQ(status, ExitCode::Error);
    EXPECT_NE(err.find("pathpaw: cannot write replay file " + c.file), std::string::npos) << err;
  }
}

// Stage 1's recorded solution without its last line (quit): the run ends
// on the result screen with the clear not yet saved.
std::string SolutionWithoutQuit() {
  std::ifstream in(SettingsFile::DefaultContentRoot() / "Solutions" / "Stage001.txt");
  std::string script, line;
  // Drops every line that contains "quit", wherever it stands. Each kept line ends in a newline,
  // so a caller can append its own "800 quit" directly.
  while (std::getline(in, line))
    if (line.find("quit") == std::string::npos) script += line + "\n";
  return script;
}

// Reads the saved stage from disk as a fresh process would, by dropping the loaded data before and
// after. It leaves PATHPAW_DATA_DIR pointing at the given folder, so the caller has to set it
// back.
int StoredStage(const std::filesystem::path& data) {
  setenv("PATHPAW_DATA_DIR", data.c_str(), 1);
  GameHost::ForgetProcessState();
  const int stage = GameDataManager::GameData().stage;
  GameHost::ForgetProcessState();
  return stage;
}

// A replay recorded from stage 1 played with --data-dir over a stage-5
// record that owns skins 1-3: its clear is saved, and the record keeps its
// stage and its skins.
TEST_F(RunTest, AReplayOverThePlayersFolderNeverLowersTheSave) {
  const auto data = dataDir / "player";
  setenv("PATHPAW_DATA_DIR", data.c_str(), 1);
  GameHost::ForgetProcessState();
  GameData& record = GameDataManager::GameData();
  record.stage = 5;
  // Only 2 and 3 are added, since a new record already owns skin 1, as the list expected below
  // shows.
  for (int id : {2, 3}) record.AddSkin(id);
  record.ChangeSkin(3);
  GameDataManager::SaveGameData();
  GameHost::ForgetProcessState();
  // With the variable pointing elsewhere and the loaded data dropped, the run can reach the
  // stage-5 record only through --data-dir.
  setenv("PATHPAW_DATA_DIR", dataDir.c_str(), 1);
  const auto replay = dataDir / "stage1.replay";
  // The start line describes a stage-1 player with one skin, unlike the stored record. The quit at
  // 800 falls inside the 900 frames, after the solution has been played.
  WriteFile(replay, "pathpaw-replay 2\nstart stage 1 skin 1 owned 1\n" + SolutionWithoutQuit() + "800 quit\n");
  auto [status, err] = Run({"--headless", "--frames", "900", "--input", replay.string(), "--data-dir", data.string()});
  EXPECT_EQ(status, ExitCode::Ok) << err;
  setenv("PATHPAW_DATA_DIR", data.c_str(), 1);
  GameHost::ForgetProcessState();
  // Clearing stage 1 moves a new player's record to 2, as the signal test shows; here the higher 5
  // has to win.
  EXPECT_EQ(GameDataManager::GameData().stage, 5);
  EXPECT_EQ(GameDataManager::GameData().skinIdList, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(GameDataManager::GameData().skinId, 3);
  GameHost::ForgetProcessState();
  setenv("PATHPAW_DATA_DIR", dataDir.c_str(), 1);
}

TEST_F(RunTest, ASecondRunOnTheSameDataFolderSaysSoAndLeaves) {
  const auto data = dataDir / "data";
  std::filesystem::create_directories(data);
  // A flock belongs to the open file, not to the process, so holding it through this descriptor
  // blocks another open of the same file even though the run happens in this process.
  const int held = open((data / DataFolderLock::FileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  auto [status, err] = Run({"--headless", "--frames", "5", "--data-dir", data.string()});
  EXPECT_EQ(status, ExitCode::Error);
  EXPECT_NE(err.find("pathpaw: the data folder " + data.string() + " is in use by another pathpaw"), std::string::npos) << err;
  // Closing the only descriptor releases the lock, and the same command must then succeed although
  // the lock file still exists.
  close(held);
  std::tie(status, err) = Run({"--headless", "--frames", "5", "--data-dir", data.string()});
  EXPECT_EQ(status, ExitCode::Ok) << err;
}

TEST_F(RunTest, AClearThatCouldNotBeSavedEndsTheRunWithStatus1) {
  const auto script = dataDir / "clear.input";
  WriteFile(script, SolutionWithoutQuit() + "800 quit\n");
  // The data folder is a plain file, so nothing can be saved in it. The stage can still be played
  // and cleared, and the failure has to show in the final status.
  const auto data = dataDir / "plain-file";
  WriteFile(data, "x");
  auto [status, err] = Run({"--headless", "--frames", "900", "--input", script.string(), "--data-dir", data.string()});
  EXPECT_EQ(status, ExitCode::Error);
  EXPECT_NE(err.find("pathpaw: progress could not be saved in " + data.string()), std::string::npos) << err;
}

// The terminal closing (SIGHUP) quits like SIGTERM and SIGINT: the clear
// is saved and the status is 0. The executable runs in a child process and
// gets the signal once it has reported the clear.
TEST_F(RunTest, QuitSignalsSaveTheClearAndEndNormally) {
  const auto script = dataDir / "clear.input";
  WriteFile(script, SolutionWithoutQuit());
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    // Each signal gets its own folder, so every run starts without a save and the stage of 2
    // checked below comes from its own clear.
    const auto data = dataDir / ("data-" + std::to_string(sig));
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    // Empties the stdio buffers before the fork, so the child does not carry a copy of output
    // still waiting to be written.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      // The script has no quit and the frame limit is far off, so the signal is what ends this
      // run.
      execl(PATHPAW_EXECUTABLE, PATHPAW_EXECUTABLE, "--headless", "--frames", "100000", "--input", script.c_str(),
            "--data-dir", data.c_str(), "--verbose", static_cast<char*>(nullptr));
      // Reached only when the executable could not be started. _exit leaves without running the
      // test program's own cleanup in the child.
      _exit(127);
    }
    // The parent must give up its copy of the write end, or the reads below would not see the end
    // of the pipe when the child exits.
    close(err[1]);
    FILE* in = fdopen(err[0], "r");
    // Reading line by line waits for the clear to be reported. If the child ends earlier, fgets
    // returns null and the check below fails instead of hanging.
    bool cleared = false;
    char line[4096];
    while (!cleared && fgets(line, sizeof line, in)) cleared = std::string(line).find("stage 1 cleared") != std::string::npos;
    EXPECT_TRUE(cleared);
    kill(pid, sig);
    // Reads on to the end of the pipe, so the child can finish its shutdown without blocking on a
    // full pipe or writing to a closed one.
    while (fgets(line, sizeof line, in)) {
    }
    fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    // A process that the signal killed outright has not exited in this sense, so this tells a
    // handled signal from the default action.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, ExitCode::Ok);
    EXPECT_EQ(StoredStage(data), 2);
  }
  // StoredStage left the variable on the last signal's folder.
  setenv("PATHPAW_DATA_DIR", dataDir.c_str(), 1);
}

// A setting that is wrong is said (once) and the documented fallback is
// used; lines a player has no use for stay off the terminal.
TEST_F(RunTest, WrongSettingsAreSaidAndRoutineLinesStayOffTheTerminal) {
  const auto script = dataDir / "taps.input";
  WriteFile(script, "20 tap 50% 40%\n40 tap 50% 40%\n60 quit\n");
  struct Var {
    const char* name;
    const char* value;
    std::string said;  // empty: nothing
  } vars[] = {
      {"PATHPAW_ANALYTICS", "maybe", "analytics setting 'maybe' is not 1, true, yes or on, or 0, false, no or off; on is used"},
      {"TMPDIR", "", "TMPDIR '' is not a folder; using /tmp"},
      {"PATHPAW_OFFLINE", "sometimes", "PATHPAW_OFFLINE must be 1, true, yes or on, or 0, false, no or off, not 'sometimes'"},
  };
  // Keeps unset apart from set but empty, and copies the text because the setenv that follows may
  // invalidate the old pointer.
  std::vector<std::pair<std::string, std::optional<std::string>>> before;
  for (const auto& v : vars) {
    const char* old = std::getenv(v.name);
    before.emplace_back(v.name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(v.name, v.value, 1);
  }
  auto [status, err] = Run({"--headless", "--frames", "100", "--input", script.string()});
  for (const auto& [name, value] : before)
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  EXPECT_EQ(status, ExitCode::Ok) << err;
  for (const auto& v : vars) {
    const size_t at = err.find(v.said);
    EXPECT_NE(at, std::string::npos) << v.said << " in\n" << err;
    if (at != std::string::npos) {
      // The search goes on just past the first match, so a second copy of the message fails the
      // test.
      EXPECT_EQ(err.find(v.said, at + 1), std::string::npos) << "said twice: " << v.said;
    }
  }
  for (const char* routine : {"attribution key", "Vibration:"}) EXPECT_EQ(err.find(routine), std::string::npos) << err;
}
}  // namespace
