#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Lowers the render resolution on machines that cannot keep up. A measuring
// component samples frame times once the first frame has been presented; if
// their median is under 50 frames per second, the resolution drops to 80 %
// when its scene goes away (never below half the run's starting screen) and
// the stored factor "SavedRate" shrinks by 0.8, so the next launch starts low
// at once. A load-only component just applies the stored factor.
class ResolutionAdjustment : public Behaviour {
 public:
  bool isLoadOnly = false;
  float offsetTime = 2.0f;          // scaled seconds to wait before measuring
  int measurementFrameCount = 90;   // frame times to sample
  bool downResolution = false;      // the measurement found the frame rate too low

  // The resolution follows the stored factor in this run (applied, or lowered with it).
  static inline bool isLoadedRate = false;
  static inline const std::string SavedRateTag = "SavedRate";
  static inline const std::string DefaultScreenHalfHeightTag = "DefaultScreenHalfHeight";
  static inline const std::string DefaultScreenHalfWidthTag = "DefaultScreenHalfWidth";

  void Start() override;
  void OnDestroy() override;

  bool measuring() const;

  template <class F>
  static void Fields(F& f) {
    f.Add("isLoadOnly", &ResolutionAdjustment::isLoadOnly);
    f.Add("offsetTime", &ResolutionAdjustment::offsetTime);
    f.Add("measurementFrameCount", &ResolutionAdjustment::measurementFrameCount);
  }

 private:
  // The stored factor when it is one the steps can reach ((0, 1]); else
  // none, with a warning.
  static std::optional<float> StoredRate();
  void LoadAndChangeResolution();
  Routine Measurement();
  void ChangeResolution(float rate);
  static void CacheScreenHalves();

  RoutineHandle measurement_;
};
