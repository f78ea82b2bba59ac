#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/services/TimeValidateRoutine.h"
#include "game/services/TimeValidateState.h"
#include "game/services/TimeValidationResult.h"
#include "game/shell/SingletonBehaviour.h"

// Whether the device clock can be trusted: at creation and whenever the app
// comes back from the background it asks a time server (three attempts with
// growing time-outs, two servers each) and compares the answer with the
// device's UTC clock. Callers wait for the outcome with TimeValidation.
// Each outcome is one debug line in the log; nothing is shown to the player.
class TimeValidator : public SingletonBehaviour<TimeValidator> {
 public:
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
  using Callback = std::function<void(TimeValidationResult)>;

  float boundaryMinutes = 5.0f;  // the largest difference that still counts as a trusted clock
  TimeValidateState state = TimeValidateState::Requesting;
  TimeValidationResult result = TimeValidationResult::Success;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

  // Once a validation has completed: callback(result) at once, and empty.
  // Before: callback waits, and the handle can take it off the list.
  std::shared_ptr<TimeValidateRoutine> TimeValidation(Callback callback);

  // Attempt time-outs in milliseconds, first to last.
  static constexpr int AttemptCount = 3;
  static constexpr int FirstTimeoutMs = 3000;
  static constexpr int TimeoutGrowth = 5;

  // "<state> <result>" of the live validator, for the developers' panel
  // ("Requesting" alone while it waits); "-" without one.
  static std::string DebugLine();

  size_t waitingCallbacks() const { return callbackList.size(); }
  bool validationRunning() const;

  template <class F>
  static void Fields(F& f) {
    f.Add("boundaryMinutes", &TimeValidator::boundaryMinutes);
  }

 private:
  RoutineHandle BeginTimeValidation();
  Routine TimeValidation(std::function<void(DateTime)> succeededCallback, std::function<void()> failedCallback);
  void OnSucceeded(DateTime networkTime);
  void OnFailed();
  void CallAndClear();

  struct Waiting {
    int id;
    Callback callback;
  };
  std::vector<Waiting> callbackList;
  int nextCallbackId_ = 1;
  RoutineHandle validationRoutine_;
};
