#pragma once

// The frame loop's clocks, read by everyone. Setters act from the next use.
struct TimeState {
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // frame-start real seconds
  double fixedTime = 0.0;
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float smoothDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;
  long long frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float timeScale();
  static void SetTimeScale(float scale);
  // Inside FixedUpdate this is the fixed step, as physics code expects.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  // Real time one physics step stands for: fixedDeltaTime / timeScale.
  static float fixedUnscaledDeltaTime();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float time();
  static float unscaledTime();
  static float fixedTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static long long frameCount();
};
