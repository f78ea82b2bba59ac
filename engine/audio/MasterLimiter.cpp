#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

MasterLimiter::MasterLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (ReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

float MasterLimiter::Shape(float level) {
  if (!(level > Knee)) return level;
  // Slope 1 at the knee (no corner), flattening out below the ceiling.
  constexpr float range = Ceiling - Knee;
  return Knee + range * std::tanh((level - Knee) / range);
}

void MasterLimiter::Process(float* stereo, int frames) {
  for (int f = 0; f < frames; ++f) {
    float& l = stereo[2 * f];
    float& r = stereo[2 * f + 1];
    if (gain_ < 1.0f) {
      gain_ += (1.0f - gain_) * release_;
      // Close enough to be inaudible: back to passing samples unchanged.
      if (gain_ > 0.99999f) gain_ = 1.0f;
    }
    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak * gain_ > Knee) gain_ = std::min(gain_, Shape(peak) / peak);
    if (gain_ < 1.0f) {
      l *= gain_;
      r *= gain_;
    }
  }
}
