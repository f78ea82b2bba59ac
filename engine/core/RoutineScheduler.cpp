/*
 * Runs coroutines from a table of slots. Start fills a slot and runs the routine at once up to its
 * first wait; Arm records what ends that wait, and ResumeFrame or ResumeFixed steps the routine
 * again once it is met. Routines end through Finish, which raises the slot's generation so that
 * old handles stop matching. A resumed routine may call back into the scheduler, so the running
 * and stopped flags put off destroying a frame until its own step has returned.
 */
#include "engine/core/RoutineScheduler.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back({});
  }
  Entry& e = entries_[index];
  e.handle = h;
  e.host = host;
  e.stopped = false;
  e.running = false;
  // Taken before the step, which may already finish the routine. A handle {3, 1} is then stale on
  // return, as Finish has moved slot 3 to generation 2.
  RoutineHandle handle{index, e.generation};
  Step(index);
  return handle;
}

void RoutineScheduler::Step(uint32_t index) {
  Routine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  h.resume();
  // Resuming may have started other routines and moved the table.
  Entry& e = entries_[index];
  e.running = false;
  if (auto err = h.promise().error) {
    h.promise().error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      Log::Error(std::string("routine failed: ") + ex.what());
    } catch (...) {
      Log::Error("routine failed");
    }
    Finish(index);
    return;
  }
  // A routine stopped from inside its own step is destroyed here, now that its frame is suspended.
  if (h.done() || e.stopped) {
    Finish(index);
    return;
  }
  Arm(e);
}

void RoutineScheduler::Arm(Entry& e) {
  const WaitRequest& w = e.handle.promise().wait;
  // Marks the wait as new in this pass, so a routine is not stepped twice in one pass, even when
  // its condition already holds.
  e.armedPass = pass_;
  switch (w.kind) {
    case WaitKind::NextFrame: e.tick = updateTick_; break;
    case WaitKind::NextFixedStep: e.tick = fixedTick_; break;
    // A 2.5 second wait taken at 10.0 ends in the first ResumeFrame at 12.5 or later.
    case WaitKind::ScaledSeconds: e.wakeTime = scaledTime_ + w.seconds; break;
    case WaitKind::Until: break;
  }
}

void RoutineScheduler::Finish(uint32_t index) {
  Entry& e = entries_[index];
  Routine::Handle h = e.handle;
  e.handle = {};
  e.host.Reset();
  e.stopped = false;
  ++e.generation;
  free_.push_back(index);
  if (h) h.destroy();  // may run destructors of captured state; the slot is already free
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle || handle.index >= entries_.size()) return;
  Entry& e = entries_[handle.index];
  if (e.generation != handle.generation || !e.handle) return;
  if (e.running)
    e.stopped = true;
  else
    Finish(handle.index);
}

void RoutineScheduler::StopAll(const Behaviour* host) {
  if (!host) return;
  const ObjectId id = host->GetInstanceID();
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.handle || !(e.host.id() == id)) continue;
    if (e.running)
      e.stopped = true;
    else
      Finish(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.index >= entries_.size()) return false;
  const Entry& e = entries_[handle.index];
  return e.generation == handle.generation && e.handle && !e.stopped;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (size_t i = 1; i < entries_.size(); ++i)
    if (entries_[i].handle && !entries_[i].stopped) ++n;
  return n;
}

bool RoutineScheduler::HostRuns(const Entry& e) {
  Behaviour* host = e.host.Get();
  return host && host->isActiveAndEnabled();
}

void RoutineScheduler::ResumeFrame(double scaledTime) {
  scaledTime_ = scaledTime;
  ++pass_;
  // Slots added during the pass lie beyond n; reused slots below it are held back by armedPass.
  const uint32_t n = static_cast<uint32_t>(entries_.size());
  for (uint32_t i = 1; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.stopped || e.armedPass == pass_) continue;
    // A destroyed, inactive or disabled host ends the routine for good instead of pausing it.
    if (!HostRuns(e)) {
      Finish(i);
      continue;
    }
    const WaitRequest& w = e.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::NextFrame: ready = e.tick < updateTick_; break;
      case WaitKind::NextFixedStep: ready = false; break;
      case WaitKind::ScaledSeconds: ready = scaledTime_ >= e.wakeTime; break;
      case WaitKind::Until: ready = w.until ? w.until() : true; break;
    }
    if (ready) Step(i);
  }
}

void RoutineScheduler::ResumeFixed() {
  // Raised before the scan, so a wait taken at tick 7 is due now that the tick is 8.
  ++fixedTick_;
  ++pass_;
  const uint32_t n = static_cast<uint32_t>(entries_.size());
  for (uint32_t i = 1; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.stopped || e.armedPass == pass_) continue;
    if (e.handle.promise().wait.kind != WaitKind::NextFixedStep || e.tick >= fixedTick_) continue;
    if (!HostRuns(e)) {
      Finish(i);
      continue;
    }
    Step(i);
  }
}

void RoutineScheduler::Clear() {
  for (uint32_t i = 1; i < entries_.size(); ++i)
    if (entries_[i].handle && !entries_[i].running) Finish(i);
}

WaitAwaiter WaitRoutine(RoutineHandle handle) {
  RoutineScheduler* s = &Engine::Current().routines();
  // The wait also ends when the routine was stopped or failed, or the handle is null, since
  // IsRunning is false for each.
  return WaitUntil([s, handle] { return !s->IsRunning(handle); });
}
