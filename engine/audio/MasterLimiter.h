#pragma once

// Keeps the master bus inside full scale when sounds pile up, and leaves
// alone whatever already fits: while the louder channel of a frame stays at
// or below the knee, every sample passes bit for bit. Above it the gain drops
// at once to what a soft-knee curve allows (which rises smoothly from the
// knee towards the ceiling and never reaches it), then recovers over about
// the release time. Both channels share one gain, so the stereo image holds.
class MasterLimiter {
 public:
  // -1.9 dBFS: above the loudest of the game's clips (-2.8 dBFS), so any one
  // of them alone is untouched.
  static constexpr float Knee = 0.8f;
  static constexpr float Ceiling = 0.98f;
  static constexpr float ReleaseSeconds = 0.08f;

  explicit MasterLimiter(int sampleRate);

  // Interleaved stereo, in place.
  void Process(float* stereo, int frames);
  float gain() const { return gain_; }
  // The curve: the level a frame of peak `level` comes out at.
  static float Shape(float level);

 private:
  float gain_ = 1.0f;
  float release_;  // share of the way back to 1 recovered each frame
};
