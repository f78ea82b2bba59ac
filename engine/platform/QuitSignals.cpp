/*
 * Turns three quit signals into one number for the frame loop to poll; a later signal replaces an
 * unread one.
 */
#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace {
std::atomic<int> g_pending{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void OnSignal(int sig) { g_pending.store(sig); }
}  // namespace

void QuitSignals::Install() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // Restarts many system calls that a signal interrupts, instead of failing them with EINTR.
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &sa, nullptr);
}

int QuitSignals::Pending() { return g_pending.load(); }

void QuitSignals::Clear() { g_pending.store(0); }
