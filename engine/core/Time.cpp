/*
 * Static access to the current engine's TimeState. Most getters are plain reads, but deltaTime and
 * time switch to the fixed clock during a fixed step, and the setters for scale and step lengths
 * guard their range.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
  // Zero or negative steps are ignored and the old value stays.
  if (step > 0.0f) T().fixedDeltaTime = step;
}
float Time::fixedUnscaledDeltaTime() {
  const TimeState& t = T();
  // A 0.02 step at scale 0.5 stands for 0.04 real seconds. At scale 0 the plain step is returned
  // to avoid dividing by zero.
  return t.timeScale > 0.0f ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float s) {
  if (s > 0.0f) T().maximumDeltaTime = s;
}
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
// Reads the clock on each call, so it advances within a frame, unlike unscaledTime.
double Time::realtimeSinceStartupAsDouble() { return Engine::Current().clock().Now() - Engine::Current().realStart_; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
long long Time::frameCount() { return T().frameCount; }
