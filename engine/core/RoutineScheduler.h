#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Behaviour;

// Owns every running routine's coroutine frame and resumes each at its wait
// point. Routines started during a pass join the next pass.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour* host, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* host);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  void SetScaledTime(double t) { scaledTime_ = t; }
  void OnUpdateBegin() { ++updateTick_; }  // frame-waits taken from here on resume next frame
  void ResumeFrame(double scaledTime);  // after the per-frame updates
  void ResumeFixed();                   // after each physics step
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    Ref<Behaviour> host;
    uint32_t generation = 1;
    uint64_t tick = 0;  // updateTick_ or fixedTick_ when the wait began
    double wakeTime = 0.0;
    uint64_t armedPass = 0;  // pass in which the current wait began
    bool running = false;    // inside its own step
    bool stopped = false;
  };
  static bool HostRuns(const Entry& e);
  void Step(uint32_t index);
  void Finish(uint32_t index);
  void Arm(Entry& e);

  std::vector<Entry> entries_{Entry{}};  // index 0 is the null handle
  std::vector<uint32_t> free_;
  uint64_t updateTick_ = 0;
  uint64_t fixedTick_ = 0;
  uint64_t pass_ = 0;
  double scaledTime_ = 0.0;
};
