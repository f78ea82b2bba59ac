#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"

class Behaviour;

// One SNTP request: a worker thread per attempt resolves the server and makes
// one UDP exchange; a routine on the host watches it each frame on the
// millisecond tick and moves on to the next server when one does not answer
// within the time-out.
//
// A worker that times out is abandoned, not waited for: it owns its socket
// and its share of the attempt's state, sees the abandon flag within one
// poll interval, closes its socket and ends. Whatever it receives late goes
// into its own abandoned attempt, which nothing reads again. Make requests
// with std::make_shared: the watcher keeps its request alive.
//
// A server that answers kiss-o'-death is left at once for the next one, and
// when another server is configured it is not asked again in this process.
class NtpRequest : public std::enable_shared_from_this<NtpRequest> {
 public:
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
  using SucceededCallback = std::function<void(DateTime)>;
  using FailedCallback = std::function<void()>;

  // Servers and port of the network settings.
  NtpRequest();
  NtpRequest(std::vector<std::string> servers, uint16_t port);
  ~NtpRequest();
  NtpRequest(const NtpRequest&) = delete;
  NtpRequest& operator=(const NtpRequest&) = delete;

  // Starts the exchange and its watcher on host; empty when a request is
  // already under way (nothing else happens then).
  RoutineHandle GetNetworkTime(Behaviour* host, SucceededCallback succeeded, FailedCallback failed, int timeout);

  // The network time taken by the watcher, if any.
  std::optional<DateTime> ntpDateTime() const { return ntpDateTime_; }
  bool threadRunning() const { return threadRunning_; }
  int timeout() const { return timeout_; }
  int retryCount() const { return retryCount_; }
  const std::vector<std::string>& servers() const { return NTP_SERVER; }
  // The servers the current request asks, in order: those configured, less
  // any that told this process to go away.
  const std::vector<std::string>& asked() const { return asked_; }

  // Servers that answered kiss-o'-death in this process (main thread only).
  static const std::set<std::string>& KissedOff();
  static void ForgetKissOfDeath();

  // Workers still running, in this process.
  static int LiveWorkers();
  // Workers started so far, in this process.
  static long long StartedWorkers();
  // Blocks until no worker runs, at most the given time; true when none runs.
  static bool WaitForWorkers(std::chrono::milliseconds limit);

 private:
  struct Attempt;
  void _threadStart();
  // self keeps the request alive while its watcher runs.
  Routine WaitForRequest(std::shared_ptr<NtpRequest> self, SucceededCallback succeeded, FailedCallback failed);
  static void NetworkRequest(std::shared_ptr<Attempt> attempt);
  void CloseRequest();

  std::optional<DateTime> ntpDateTime_;
  std::thread thread_;
  std::shared_ptr<Attempt> attempt_;  // the current worker's; shared with it
  bool threadRunning_ = false;       // main thread only
  int timeout_ = 3000;
  int retryCount_ = 0;
  std::vector<std::string> NTP_SERVER;
  std::vector<std::string> asked_;
  uint16_t port_ = 123;
};
