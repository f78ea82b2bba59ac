#pragma once
#include <chrono>

// Source of frame times. The window build reads the real clock; headless
// runs and tests advance a fixed step per frame so that runs repeat.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous call (the first call gives 0 for a real clock).
  virtual double NextFrame() = 0;
  // Seconds since the clock started, without advancing.
  virtual double Now() const = 0;
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrame() override {
    now_ += step_;
    return step_;
  }
  double Now() const override { return now_; }
  void SetStep(double s) { step_ = s; }
  double step() const { return step_; }
  // Real time passing outside frames (a stall, a blocking call).
  void Advance(double s) { now_ += s; }

 private:
  double step_;
  double now_ = 0.0;
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}
  double NextFrame() override {
    auto t = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(t - last_).count();
    last_ = t;
    return d;
  }
  double Now() const override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::chrono::steady_clock::time_point start_, last_;
};
