/*
 * Compares the device clock with network time and keeps the verdict in state and result. A check
 * starts on Awake and on each resume, and asks through NtpRequest with a time-out that grows from
 * attempt to attempt. The first answer, or the last failed attempt, sets the verdict and then
 * calls everyone in callbackList. Callers that ask while the state is Requesting are queued there;
 * at other times they get the stored result at once.
 */
#include "game/services/TimeValidator.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Reachability.h"
#include "game/services/NtpRequest.h"

void TimeValidator::Awake() { validationRoutine_ = BeginTimeValidation(); }

void TimeValidator::OnApplicationPause(bool paused) {
  if (paused) {
    StopRoutine(validationRoutine_);
    validationRoutine_ = {};
    // Back to Requesting, so that a caller asking from now on is queued for the next check instead
    // of getting a verdict from before the pause.
    state = TimeValidateState::Requesting;
  } else {
    validationRoutine_ = BeginTimeValidation();
  }
}

std::string TimeValidator::DebugLine() {
  if (!ExistsInstance()) return "-";
  const TimeValidator* v = Instance();
  // While waiting, the last result says nothing about this check.
  if (v->state == TimeValidateState::Requesting) return ToString(v->state);
  return std::string(ToString(v->state)) + " " + ToString(v->result);
}

bool TimeValidator::validationRunning() const {
  return validationRoutine_ && Engine::Current().routines().IsRunning(validationRoutine_);
}

std::shared_ptr<TimeValidateRoutine> TimeValidator::TimeValidation(Callback callback) {
  if (state != TimeValidateState::Requesting) {
    callback(result);
    // The callback has already run, so there is nothing to cancel;
    // TimeValidateRoutineExtensions::StopRoutine accepts the null handle.
    return nullptr;
  }
  // The handle removes its entry by id, since positions shift as other entries go. Once the
  // callback has been taken off the list, removal finds nothing and does no harm.
  const int id = nextCallbackId_++;
  callbackList.push_back({id, std::move(callback)});
  Ref<TimeValidator> self(this);
  return std::make_shared<TimeValidateRoutine>([self, id] {
    if (TimeValidator* v = self.Get())
      std::erase_if(v->callbackList, [id](const Waiting& w) { return w.id == id; });
  });
}

RoutineHandle TimeValidator::BeginTimeValidation() {
  if (!Reachability::IsInternetReachable()) {
    state = TimeValidateState::Failed;
    result = TimeValidationResult::OffLine;
    Log::Debug("time check: OffLine (no internet reachable; no server asked)");
    return {};
  }
  return StartRoutine(TimeValidation([this](DateTime t) { OnSucceeded(t); }, [this] { OnFailed(); }));
}

Routine TimeValidator::TimeValidation(std::function<void(DateTime)> succeededCallback,
                                      std::function<void()> failedCallback) {
  // Shared with the success callback, which may outlive this routine (its
  // watcher keeps running if this routine is stopped).
  auto isTimeOut = std::make_shared<bool>(true);
  int attemptsLeft = AttemptCount;
  int timeout = FirstTimeoutMs;
  for (;;) {
    // Tested before the attempt count, so an answer in the last attempt is not also reported as a
    // failure.
    if (!*isTimeOut) co_return;
    if (attemptsLeft <= 0) {
      failedCallback();
      co_return;
    }
    auto request = std::make_shared<NtpRequest>();
    const RoutineHandle watcher = request->GetNetworkTime(
        this,
        [isTimeOut, succeededCallback](DateTime t) {
          *isTimeOut = false;
          succeededCallback(t);
        },
        [] {}, timeout);
    co_await WaitRoutine(watcher);
    --attemptsLeft;
    // Grows per attempt, not per server: within one attempt each server asked gets the same
    // time-out. Starting at 1000 ms with a growth of 2, the attempts would use 1000, 2000 and
    // 4000.
    timeout *= TimeoutGrowth;
  }
}

void TimeValidator::OnSucceeded(DateTime networkTime) {
  const DateTime now = DeviceClock::UtcNow();
  // Positive when the device clock is ahead. A device at 10:05 against a network time of 10:00
  // gives 300 seconds, so 5 minutes; with a boundary of 3 that is HardwareTimeShiftLater. A
  // difference equal to the boundary still passes.
  const double seconds = std::chrono::duration<double>(now - networkTime).count();
  const double minutes = std::abs(seconds) / 60.0;
  if (minutes <= boundaryMinutes) {
    state = TimeValidateState::Succeeded;
    result = TimeValidationResult::Success;
  } else {
    state = TimeValidateState::Failed;
    result = networkTime < now ? TimeValidationResult::HardwareTimeShiftLater
                               : TimeValidationResult::HardwareTimeShiftFaster;
  }
  char difference[64];
  std::snprintf(difference, sizeof difference, "%.1f s %s", std::abs(seconds), seconds >= 0 ? "ahead of" : "behind");
  Log::Debug(std::string("time check: ") + ToString(result) + " (device clock " + difference + " the network time)");
  CallAndClear();
}

void TimeValidator::OnFailed() {
  state = TimeValidateState::Failed;
  result = TimeValidationResult::TimeOut;
  Log::Debug("time check: TimeOut (no server answered in " + std::to_string(AttemptCount) + " attempts)");
  CallAndClear();
}

void TimeValidator::CallAndClear() {
  // Taken first: a callback may register another.
  auto waiting = std::move(callbackList);
  // A moved-from container is valid but not guaranteed to be empty.
  callbackList.clear();
  for (auto& w : waiting) w.callback(result);
}
