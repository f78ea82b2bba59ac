#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Building blocks of the sound synthesiser: mono float buffers at one rate,
// oscillators with a frequency that may change per sample, envelopes,
// seeded noise, simple filters and a note sequencer that can wrap its tails
// around a loop.
namespace synth {

constexpr int Rate = 48000;
using Buffer = std::vector<float>;

inline int Samples(double seconds) { return static_cast<int>(seconds * Rate + 0.5); }
double MidiHz(double note);

enum class Wave { Sine, Triangle, Saw, Square };

// One oscillator; Next(hz) advances by one sample at that frequency.
class Osc {
 public:
  explicit Osc(Wave w, double phase = 0.0) : wave_(w), phase_(phase) {}
  float Next(double hz);

 private:
  Wave wave_;
  double phase_;
};

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
  float Next();

 private:
  uint32_t s_;
};

// Attack, decay to sustain, release; t and the note length in seconds.
float Adsr(double t, double length, double a, double d, double s, double r);
// 1 at 0 falling by e every `tau` seconds, with a short attack.
float Decay(double t, double tau, double attack = 0.002);

// State-variable filter (Chamberlin); cutoff may change per sample.
class Svf {
 public:
  enum Mode { Low, Band, High };
  Svf(Mode m, double q) : mode_(m), damp_(1.0 / q) {}
  float Process(float x, double cutoffHz);

 private:
  Mode mode_;
  double damp_;
  double low_ = 0, band_ = 0;
};

// x' = x + (target - x) × a: a one-pole low-pass.
class OnePole {
 public:
  float Process(float x, double cutoffHz);

 private:
  double y_ = 0;
};

// Adds src into dst from sample `at` (tails past the end are cut, or
// wrapped to the start when wrap is set).
void MixInto(Buffer& dst, const Buffer& src, int at, float gain = 1.0f, bool wrap = false);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
// Scales to the given peak.
void Normalize(Buffer& b, float peak);
// Short fades at both ends so a one-shot starts and ends at rest.
void EdgeFades(Buffer& b, double seconds = 0.003);
// Makes the buffer loop: the last `seconds` are crossfaded into the start
// and cut off, so the end runs straight into the beginning.
void CrossfadeLoop(Buffer& b, double seconds);

// A note of the sequencer: when (in beats), how long, which pitch, and the
// instrument that renders it (seconds of note, hz) into a buffer.
struct Note {
  double beat;
  double beats;
  double midi;
  float gain;
  int instrument;
};
using Instrument = std::function<Buffer(double seconds, double hz)>;
// Renders notes at `bpm` into a buffer of `lengthBeats`; with loop set the
// tails ring on from the start, so the buffer repeats without a seam.
Buffer Sequence(const std::vector<Note>& notes, const std::vector<Instrument>& instruments, double bpm,
                double lengthBeats, bool loop);

}  // namespace synth
