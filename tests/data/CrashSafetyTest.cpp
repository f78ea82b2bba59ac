// Crash safety of the saved files: a child process saving the record (main
// file and preference-store backup) and a setting is killed at every file
// system call it makes, and at random moments; after each kill every file
// must read back as its complete old or new value.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "ChildProcess.h"
#include "DataTestSupport.h"
#include "game/data/Const.h"

namespace fs = std::filesystem;
using F = VeltaStorageFilename;

namespace {
const std::string kChild = DATA_SAVE_CHILD;
const std::string kStrace = STRACE_EXECUTABLE;

// What the next start reads. A file that does not read whole fails the test.
struct State {
  std::optional<int> main, backup;
  std::optional<float> setting;
  bool operator==(const State&) const = default;
};

std::string Show(const State& s) {
  auto o = [](auto v) { return v ? std::to_string(*v) : std::string("none"); };
  return "main " + o(s.main) + ", backup " + o(s.backup) + ", setting " + o(s.setting);
}

State ReadState() {
  RestartDataLayer();
  State s;
  if (VeltaStorageManager::Exists(F::Main_Data, Const::GameDataTag))
    s.main = GameDataManager::StringToGameData(VeltaStorageManager::Load<std::string>(F::Main_Data, Const::GameDataTag)).stage;
  if (VeltaStorageManager::ExistsBackup(F::Main_Data, Const::GameDataTag))
    s.backup = GameDataManager::StringToGameData(VeltaStorageManager::LoadBackup(F::Main_Data, Const::GameDataTag)).stage;
  if (VeltaStorageManager::Exists(F::Settings_Data, "VolumeBGM"))
    s.setting = VeltaStorageManager::Load<float>(F::Settings_Data, "VolumeBGM");
  RestartDataLayer();
  return s;
}

std::vector<fs::path> TempFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".tmp") out.push_back(e.path());
  return out;
}

// Every file of the folder, to put a known state back between runs.
std::map<fs::path, std::string> Snapshot(const fs::path& dir) {
  std::map<fs::path, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path()] = TempFolder::ReadPath(e.path());
  return files;
}
void Restore(const fs::path& dir, const std::map<fs::path, std::string>& files) {
  fs::remove_all(dir);
  for (const auto& [p, bytes] : files) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
}

// LeakSanitizer cannot run under ptrace; sanitizer builds keep the rest.
std::string TraceeEnv() {
  const char* a = getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (a && *a ? std::string(a) + ":" : std::string()) + "detect_leaks=0";
}

struct Call {
  std::string name;  // syscall
  int occurrence;    // 1-based among calls of that syscall
  std::string line;
};

// Traces one run of args and returns the calls of the given syscalls, with
// file descriptors shown as their paths.
std::vector<Call> Trace(const std::vector<std::string>& args, const std::string& syscalls, const fs::path& log) {
  std::vector<std::string> cmd = {kStrace, "-y", "-qq", "-E", TraceeEnv(), "-e", "trace=" + syscalls, "-o", log.string()};
  cmd.insert(cmd.end(), args.begin(), args.end());
  Result r = RunProcess(cmd);
  EXPECT_EQ(r.exitCode, 0) << "traced run failed";
  std::vector<Call> calls;
  std::map<std::string, int> seen;
  std::ifstream in(log);
  static const std::regex head("^([a-z0-9_]+)\\(");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, head)) continue;
    const std::string name = m[1];
    calls.push_back({name, ++seen[name], line});
  }
  return calls;
}

bool HaveStrace() { return !kStrace.empty() && access(kStrace.c_str(), X_OK) == 0; }

const char* kFsCalls = "openat,read,write,writev,fsync,fdatasync,close,rename,renameat,renameat2,unlink,unlinkat,mkdir";

class CrashSafety : public DataFolderTest {
 protected:
  // Stage 5 and setting 5 on disk, as a finished earlier save left them.
  void Baseline() {
    ASSERT_EQ(RunProcess({kChild, "save", "5"}).exitCode, 0);
    ASSERT_EQ(ReadState(), (State{5, 5, 5.0f}));
  }
};
}  // namespace

TEST_F(CrashSafety, EachFileIsWrittenFsyncedClosedRenamedThenItsFolderSynced) {
  if (!HaveStrace()) GTEST_SKIP() << "strace not installed";
  Baseline();
  TempFolder logDir;
  const auto calls = Trace({kChild, "save", "6"}, kFsCalls, logDir / "trace.log");
  for (const fs::path& target : {MainFile(), dir / "Preferences/PlayerPrefs.json", SettingsFile()}) {
    const std::string tmp = target.string() + ".tmp";
    const std::string folder = target.parent_path().string();
    // The calls on the temporary file, then the folder's, in order.
    std::vector<std::string> seq;
    bool renamed = false;
    for (const Call& c : calls) {
      const bool onTmp = c.line.find(tmp + ">") != std::string::npos || c.line.find("\"" + tmp + "\"") != std::string::npos;
      const bool onFolder = c.line.find("<" + folder + ">") != std::string::npos ||
                            (c.name == "openat" && c.line.find("\"" + folder + "\"") != std::string::npos);
      if (onTmp && c.name != "unlink") {
        std::string n = c.name.rfind("rename", 0) == 0 ? "rename" : c.name;
        if (n == "write" && !seq.empty() && seq.back() == "write") continue;  // one or more writes
        seq.push_back(n);
        renamed = renamed || n == "rename";
      } else if (renamed && onFolder && seq.size() < 8) {
        seq.push_back(c.name == "fsync" ? "fsync folder" : c.name == "close" ? "close folder" : "open folder");
      }
    }
    EXPECT_EQ(seq, (std::vector<std::string>{"openat", "write", "fsync", "close", "rename", "open folder",
                                             "fsync folder", "close folder"}))
        << target;
  }
  EXPECT_EQ(ReadState(), (State{6, 6, 6.0f}));
}

TEST_F(CrashSafety, KilledAtEveryFileSystemCallLeavesCompleteOldOrNewFiles) {
  if (!HaveStrace()) GTEST_SKIP() << "strace not installed";
  Baseline();
  const auto baseline = Snapshot(dir.path());
  TempFolder logDir;
  const auto calls = Trace({kChild, "save", "6"}, kFsCalls, logDir / "trace.log");
  Restore(dir.path(), baseline);
  std::vector<Call> points;
  for (const Call& c : calls)
    if (c.line.find(dir.path().string()) != std::string::npos) points.push_back(c);
  ASSERT_GE(points.size(), 24u) << "three rewrites, each open/write/fsync/close/rename/folder sync";

  int newMain = 0, oldMain = 0, leftTemp = 0;
  for (const Call& p : points) {
    SCOPED_TRACE(p.line);
    Result r = RunProcess({kStrace, "-qq", "-E", TraceeEnv(), "-o", "/dev/null",
                    "--inject=" + p.name + ":signal=SIGKILL:when=" + std::to_string(p.occurrence), kChild, "save", "6"});
    EXPECT_EQ(r.signal, SIGKILL) << "the child was not killed at this call";
    leftTemp += !TempFiles(dir.path()).empty();
    State s;
    ASSERT_NO_THROW(s = ReadState());
    ASSERT_TRUE(s.main && s.backup && s.setting) << Show(s);
    EXPECT_TRUE(*s.main == 5 || *s.main == 6) << Show(s);
    EXPECT_TRUE(*s.backup == 5 || *s.backup == 6) << Show(s);
    EXPECT_TRUE(*s.setting == 5.0f || *s.setting == 6.0f) << Show(s);
    // Saved in the order main, backup, setting.
    EXPECT_LE(*s.backup, *s.main) << Show(s);
    EXPECT_LE(*s.setting, static_cast<float>(*s.backup)) << Show(s);
    EXPECT_TRUE(TempFiles(dir.path()).empty()) << "a temporary file outlived the next start";
    (*s.main == 6 ? newMain : oldMain)++;
    Restore(dir.path(), baseline);
  }
  // Kills before and after the main file's rename both happened.
  EXPECT_GT(newMain, 0);
  EXPECT_GT(oldMain, 0);
  EXPECT_GT(leftTemp, 0) << "no kill landed while a temporary file existed";
  RecordProperty("kill_points", static_cast<int>(points.size()));
}

TEST_F(CrashSafety, RandomKillsOfASavingLoop) {
  Baseline();
  std::mt19937 rng(20240501);
  int expectedFloor = 5, kills = 0, midWrite = 0;
  for (int round = 0; round < 200; ++round) {
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    fflush(nullptr);
    const int start = expectedFloor + 1;
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(pipeFd[1], STDOUT_FILENO);
      close(pipeFd[0]);
      const std::string s = std::to_string(start);
      execl(kChild.c_str(), kChild.c_str(), "loop", s.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFd[1]);
    // Let the child get through a random number of steps, then kill it at a
    // random point of the next one (a short busy spin shifts the moment).
    const int steps = static_cast<int>(rng() % 6);
    char c;
    for (int i = 0; i < steps; ++i) ASSERT_EQ(read(pipeFd[0], &c, 1), 1) << "the child stopped on its own";
    const unsigned spins = rng() % 200000;
    for (volatile unsigned spin = 0; spin < spins;) spin = spin + 1;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipeFd[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ++kills;
    midWrite += !TempFiles(dir.path()).empty();

    State s;
    ASSERT_NO_THROW(s = ReadState()) << "round " << round;
    ASSERT_TRUE(s.main && s.backup && s.setting) << Show(s);
    // Iteration k writes main = k, backup = k, setting = k in that order.
    EXPECT_GE(*s.main, expectedFloor) << Show(s);
    EXPECT_TRUE(*s.backup == *s.main || *s.backup == *s.main - 1) << Show(s);
    EXPECT_TRUE(*s.setting == static_cast<float>(*s.backup) || *s.setting == static_cast<float>(*s.backup - 1))
        << Show(s);
    EXPECT_TRUE(TempFiles(dir.path()).empty()) << "round " << round;
    expectedFloor = static_cast<int>(*s.setting);
  }
  EXPECT_EQ(kills, 200);
  RecordProperty("kills_with_a_temporary_file", midWrite);
}

TEST_F(CrashSafety, InjectedWriteErrorKeepsTheOldMainFileAndTheGameGoesOn) {
  if (!HaveStrace()) GTEST_SKIP() << "strace not installed";
  Baseline();
  const auto baseline = Snapshot(dir.path());
  const std::string oldMain = dir.Read("Main_Data.velta");
  TempFolder logDir;
  const auto calls = Trace({kChild, "fail-ok", "6"}, "write", logDir / "trace.log");
  Restore(dir.path(), baseline);
  std::optional<int> k;
  for (const Call& c : calls)
    if (!k && c.line.find(MainFile().string() + ".tmp>") != std::string::npos) k = c.occurrence;
  ASSERT_TRUE(k.has_value());
  Result r = RunProcess({kStrace, "-qq", "-E", TraceeEnv(), "-o", "/dev/null", "--inject=write:error=ENOSPC:when=" + std::to_string(*k), kChild,
                  "fail-ok", "6"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "6\n") << "the game kept its record in memory";
  EXPECT_EQ(dir.Read("Main_Data.velta"), oldMain);
  EXPECT_TRUE(TempFiles(dir.path()).empty());
  EXPECT_EQ(ReadState(), (State{5, 6, 6.0f}));
  RestartDataLayer();
  EXPECT_EQ(GameDataManager::GameData().stage, 6) << "the backup is ahead and wins";
}
