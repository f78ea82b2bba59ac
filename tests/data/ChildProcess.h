/*
 * Forks a child whose output goes into a pipe, reads that pipe to its end, then reaps the child
 * and turns its wait status into an exit code or a signal number.
 */
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// Runs a program and collects its standard output; standard error is dropped.
struct Result {
  int exitCode = -1;  // -1 when killed
  int signal = 0;
  std::string out;
};

inline Result RunProcess(const std::vector<std::string>& args) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFd[1], STDOUT_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    close(pipeFd[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails; _exit leaves without running the exit handlers inherited from
    // the parent.
    _exit(127);
  }
  // While the parent held this end open, the read loop below would never see end of file.
  close(pipeFd[1]);
  Result r;
  char buf[4096];
  // Reading comes before waitpid, because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    r.exitCode = WEXITSTATUS(status);
    // strace reports a tracee killed by SIGKILL as 128 + 9.
    if (r.exitCode == 128 + SIGKILL) r.exitCode = -1, r.signal = SIGKILL;
  } else if (WIFSIGNALED(status)) {
    r.signal = WTERMSIG(status);
  }
  return r;
}

