#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace coroutine_std = std;
#else
// The web toolchain's library still has coroutines under experimental.
#include <experimental/coroutine>
namespace coroutine_std = std::experimental;
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

// Frame-stepped routines on C++20 coroutines. A routine is a coroutine that
// returns Routine and suspends at one wait point per step:
//
//   Routine Blink(Renderer* r) {
//     for (;;) { r->SetEnabled(!r->enabled()); co_await WaitSeconds(0.5f); }
//   }
//
// Started on a host Behaviour, its step 0 runs inside the starting call.

enum class WaitKind : uint8_t { NextFrame, NextFixedStep, ScaledSeconds, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(coroutine_std::coroutine_handle<promise_type>::from_promise(*this)); }
    coroutine_std::suspend_always initial_suspend() noexcept { return {}; }
    coroutine_std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coroutine_std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables; each records where the routine waits and suspends it.
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};

// Resumes after the per-frame updates of the next frame (the current frame
// when waiting before its updates, for example from a physics step).
inline WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
// Resumes after the next physics step and its contacts.
inline WaitAwaiter NextFixedStep() { return {{WaitKind::NextFixedStep, 0.0, {}}}; }
// Resumes in the first frame at which this much scaled time has passed.
inline WaitAwaiter WaitSeconds(double seconds) { return {{WaitKind::ScaledSeconds, seconds, {}}}; }
// Checks the condition once per frame, after the updates.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{WaitKind::Until, 0.0, std::move(condition)}};
}

// Handle of a started routine (generational: once the routine has ended,
// including inside the starting call, the handle reads as not running).
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Waits until another routine has ended (or was stopped).
WaitAwaiter WaitRoutine(RoutineHandle handle);
