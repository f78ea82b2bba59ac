#include "game/services/ResolutionAdjustment.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/data/LocalCacheManager.h"
#include "game/data/VeltaStorageManager.h"

namespace {
// Converting a float beyond the int range is undefined, so large values are capped first.
int Truncate(float v) { return v >= 2147483647.0f ? 2147483647 : static_cast<int>(v); }

// The engine has no splash screen: measuring starts once a frame has
// reached the window.
bool FirstFramePresented() {
  const RenderSystem* r = RenderSystem::Current();
  return r && r->presentedFrames() > 0;
}
}  // namespace

// Saves the halves only if none exist yet; taking them again after a reduction would lower the
// floor each time.
void ResolutionAdjustment::CacheScreenHalves() {
  if (LocalCacheManager::Exists(DefaultScreenHalfHeightTag)) return;
  LocalCacheManager::Save(DefaultScreenHalfHeightTag, Screen::height() / 2);
  LocalCacheManager::Save(DefaultScreenHalfWidthTag, Screen::width() / 2);
}

void ResolutionAdjustment::Start() {
  CacheScreenHalves();
  if (isLoadOnly) return;
  LoadAndChangeResolution();
  // At or below the floor there is nothing left to reduce, so no measurement runs.
  if (LocalCacheManager::Load<int>(DefaultScreenHalfHeightTag) < Screen::height())
    measurement_ = StartRoutine(Measurement());
}

bool ResolutionAdjustment::measuring() const {
  return measurement_ && Engine::Current().routines().IsRunning(measurement_);
}

std::optional<float> ResolutionAdjustment::StoredRate() {
  if (!VeltaStorageManager::Exists(VeltaStorageFilename::Settings_Data, SavedRateTag)) return std::nullopt;
  const float rate = VeltaStorageManager::Load<float>(VeltaStorageFilename::Settings_Data, SavedRateTag);
  // Only ever lowered from 1 by 80 % steps: anything else was written by
  // hand or damaged, and a huge factor would ask for a render the GL driver
  // cannot hold.
  if (std::isfinite(rate) && rate > 0.0f && rate <= 1.0f) return rate;
  Log::Warning("stored SavedRate " + ShortestFloatText(rate) + " is not in (0, 1]; ignored");
  return std::nullopt;
}

void ResolutionAdjustment::LoadAndChangeResolution() {
  if (isLoadedRate) return;
  const auto rate = StoredRate();
  if (!rate) return;
  ChangeResolution(*rate);
  isLoadedRate = true;
}

// Scales the current size, not the starting one: from 1080 lines, repeated 0.8 steps give 864,
// 691, 552 and then the floor of 540.
void ResolutionAdjustment::ChangeResolution(float rate) {
  CacheScreenHalves();
  const int height = std::max(Truncate(static_cast<float>(Screen::height()) * rate),
                              LocalCacheManager::Load<int>(DefaultScreenHalfHeightTag));
  const int width = std::max(Truncate(static_cast<float>(Screen::width()) * rate),
                             LocalCacheManager::Load<int>(DefaultScreenHalfWidthTag));
  // The window keeps its mode: only the render size changes.
  Screen::SetResolution(width, height, Screen::fullScreen());
}

Routine ResolutionAdjustment::Measurement() {
  while (!FirstFramePresented()) co_await NextFrame();
  co_await WaitSeconds(offsetTime);
  const size_t count = static_cast<size_t>(std::max(measurementFrameCount, 1));
  std::vector<float> samples;
  samples.reserve(count);
  for (;;) {
    samples.push_back(Time::deltaTime());
    if (samples.size() == count) break;
    co_await NextFrame();
  }
  std::sort(samples.begin(), samples.end());
  // The median ignores a few long hitches. With 90 samples it is index 45 of the sorted times, and
  // anything above 20 ms counts as too slow.
  if (1.0f / samples[count / 2] < 50.0f) downResolution = true;
}

void ResolutionAdjustment::OnDestroy() {
  if (isLoadOnly) {
    LoadAndChangeResolution();
    return;
  }
  if (!downResolution) return;
  ChangeResolution(0.8f);
  VeltaStorageManager::Save<float>(VeltaStorageFilename::Settings_Data, SavedRateTag, StoredRate().value_or(1.0f) * 0.8f);
  // The resolution already is the stored factor's: the next scene must not
  // apply it on top of this step.
  isLoadedRate = true;
}
