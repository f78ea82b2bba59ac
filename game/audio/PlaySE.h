#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// One scheduled sound effect: after `delay` scaled seconds, once (time ≤ 0)
// or every `interval` seconds until `time` seconds have passed.
struct SEInfo {
  float delay = 0.0f;
  float time = 0.0f;
  float interval = 0.0f;
  std::string filename;
  int maxCount = 0;

  float Delay() const { return delay; }
  float Time() const { return time; }
  float Interval() const { return interval; }
  const std::string& Filename() const { return filename; }
  int MaxCount() const { return maxCount; }

  template <class F>
  static void Fields(F& f) {
    f.Add("delay", &SEInfo::delay);
    f.Add("time", &SEInfo::time);
    f.Add("interval", &SEInfo::interval);
    f.Add("filename", &SEInfo::filename);
    f.Add("maxCount", &SEInfo::maxCount);
  }
};

// Schedules its sound effects each time it is enabled; disabling it or
// destroying it cancels what has not played yet.
class PlaySE : public Behaviour {
 public:
  std::vector<SEInfo> seInfoArray;

  void OnEnable() override;
  void OnDestroy() override { isDestroyed = true; }

  template <class F>
  static void Fields(F& f) {
    f.Add("seInfoArray", &PlaySE::seInfoArray);
  }

 private:
  bool isDestroyed = false;
};
