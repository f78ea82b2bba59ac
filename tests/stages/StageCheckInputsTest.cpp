/*
 * Starts the stagecheck executable as a child process with arguments it cannot use, and checks
 * that it exits with status 2 and names the problem on standard error. Each table entry pairs an
 * argument list with the message expected for it. The runner forks, sends the child's standard
 * error into a pipe, reads that to its end and only then collects the exit status. The input files
 * are shared by the cases, so they are created before the loop and removed after it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// The status stays -1 if no pipe could be made, which cannot be mistaken for the expected 2.
struct StagecheckOutcome {
  int status = -1;
  std::string err;
};

// The tool in a child process: its exit status and standard error.
StagecheckOutcome RunStagecheckChild(const std::vector<std::string>& args) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFd[1], STDERR_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    close(pipeFd[0]);
    setenv("PATHPAW_CONTENT_DIR", PATHPAW_BUILT_CONTENT, 1);
    std::vector<char*> argv{const_cast<char*>(STAGECHECK_EXECUTABLE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers it
    // inherited from the test process.
    _exit(127);
  }
  // The parent must drop its own write end, or the read loop would never see end of file. Reading
  // comes before waitpid because a child that fills the pipe blocks until someone drains it.
  close(pipeFd[1]);
  StagecheckOutcome o;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) o.err.append(buf, static_cast<size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal maps above 128, so signal 9 gives 137 and a killed child does not look like
  // a clean refusal.
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

// Inputs that name nothing usable are errors with a message and status 2,
// never a run that reads as a result (or one that eats the memory).
TEST(StageCheckInputs, InputsThatNameNothingUsableAreClearErrors) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto tmp = std::filesystem::temp_directory_path() / ("stagecheck-inputs-" + std::to_string(getpid()));
  std::filesystem::create_directories(tmp / "folder");
  std::ofstream(tmp / "empty.plan").close();
  std::ofstream(tmp / "short.txt") << "10 tap 50% 40%\n100 quit\n";
  const std::string shortScript = (tmp / "short.txt").string();
  const std::string folder = (tmp / "folder").string(), emptyPlan = (tmp / "empty.plan").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--run", "1", "--script", "/dev/zero"}, "script /dev/zero is not a regular file"},
      {{"--run", "1", "--script", folder}, "script " + folder + " is not a regular file"},
      {{"--solve", "1", "--plan", "/dev/zero"}, "plan /dev/zero is not a regular file"},
      {{"--solve", "1", "--plan", emptyPlan}, "plan " + emptyPlan + " has no strokes"},
      {{"--run", "1", "--script", shortScript, "--shot", "999999:" + (tmp / "f.png").string()},
       "--shot 999999:" + (tmp / "f.png").string() + " is past the run's last frame 100: nothing would be written"},
      {{"--stage", "99"}, "no stage 99: the table has "},
      {{"--run", "99", "--script", shortScript}, "no stage 99: the table has "},
      {{"--run", "1", "--script", shortScript, "--skin", "999"}, "no skin 999 in the skin table"},
      {{"--content", folder, "--run", "1", "--script", shortScript}, "content folder " + folder + " is missing or has no settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + (c.args.size() > 2 ? c.args.back() : ""));
    const StagecheckOutcome o = RunStagecheckChild(c.args);
    EXPECT_EQ(o.status, 2) << o.err;
    // Searches for a part of the output, so an expected text may stop early: the stage 99 cases
    // end before the table's size and do not depend on it.
    EXPECT_NE(o.err.find("stagecheck: " + c.error), std::string::npos) << o.err;
  }
  std::filesystem::remove_all(tmp);
}
}  // namespace
