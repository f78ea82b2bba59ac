/*
 * Computes the synthesiser's sound one sample at a time and mixes rendered notes into a buffer.
 * Oscillators, noise and filters carry state between calls, so they need one call per sample, in
 * order, and a separate instance per voice. Envelopes depend on their arguments alone. The
 * sequencer has an instrument render each note and adds the result through MixInto, while
 * levelling and fades are later passes over a whole buffer.
 */
#include "tools/sfx/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz. Fractional notes work too.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

float Osc::Next(double hz) {
  double v = 0;
  switch (wave_) {
    case Wave::Sine: v = std::sin(2 * M_PI * phase_); break;
    case Wave::Triangle: v = 4 * std::fabs(phase_ - 0.5) - 1; break;
    case Wave::Saw: v = 2 * phase_ - 1; break;
    case Wave::Square: v = phase_ < 0.5 ? 1 : -1; break;
  }
  // The phase is a fraction of a cycle, so a new frequency changes the slope without making the
  // wave jump.
  phase_ += hz / Rate;
  phase_ -= std::floor(phase_);
  return static_cast<float>(v);
}

float Noise::Next() {
  // A xorshift step maps zero to zero, which is why the constructor replaces a zero seed.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return static_cast<float>(s_ / 2147483648.0 - 1.0);
}

float Adsr(double t, double length, double a, double d, double s, double r) {
  double v;
  if (t < a) v = t / a;
  else if (t < a + d) v = 1 - (1 - s) * (t - a) / d;
  else v = s;
  // The release scales the running envelope: at sustain 0.8 and r = 0.2, the level 0.1 s past the
  // length is 0.4.
  if (t > length) v *= std::max(0.0, 1 - (t - length) / r);
  return static_cast<float>(std::max(0.0, v));
}

float Decay(double t, double tau, double attack) {
  const double a = t < attack ? t / attack : 1.0;
  return static_cast<float>(a * std::exp(-t / tau));
}

float Svf::Process(float x, double cutoffHz) {
  // The cap at Rate / 6, 8000 Hz, holds f at 1 or below, since this filter form turns unstable at
  // high cutoffs.
  const double f = 2 * std::sin(M_PI * std::min(cutoffHz, Rate / 6.0) / Rate);
  low_ += f * band_;
  const double high = x - low_ - damp_ * band_;
  band_ += f * high;
  switch (mode_) {
    case Low: return static_cast<float>(low_);
    case Band: return static_cast<float>(band_);
    default: return static_cast<float>(high);
  }
}

float OnePole::Process(float x, double cutoffHz) {
  const double a = 1 - std::exp(-2 * M_PI * cutoffHz / Rate);
  y_ += (x - y_) * a;
  return static_cast<float>(y_);
}

void MixInto(Buffer& dst, const Buffer& src, int at, float gain, bool wrap) {
  const int n = static_cast<int>(dst.size());
  for (size_t i = 0; i < src.size(); ++i) {
    int j = at + static_cast<int>(i);
    if (j >= n) {
      // The n == 0 test also protects the modulo below. With wrap and n = 100, position 105 lands
      // on 5.
      if (!wrap || n == 0) break;
      j %= n;
    }
    dst[j] += src[i] * gain;
  }
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const Buffer& b) {
  double a = 0;
  for (float v : b) a += static_cast<double>(v) * v;
  return b.empty() ? 0.0f : static_cast<float>(std::sqrt(a / b.size()));
}

void Normalize(Buffer& b, float peak) {
  const float p = Peak(b);
  if (p <= 0) return;
  for (float& v : b) v *= peak / p;
}

void EdgeFades(Buffer& b, double seconds) {
  // Limiting each fade to half the buffer keeps the two from overlapping.
  const int n = std::min<int>(Samples(seconds), static_cast<int>(b.size()) / 2);
  for (int i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / n;
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

void CrossfadeLoop(Buffer& b, double seconds) {
  const int n = std::min<int>(Samples(seconds), static_cast<int>(b.size()) / 2);
  // A 1.25 s buffer with a 0.25 s fade keeps 1 s. The first sample is then almost wholly b[keep],
  // the one that originally followed the new last sample, so the loop point is continuous.
  const size_t keep = b.size() - n;
  for (int i = 0; i < n; ++i) {
    // Equal-power fade: the tail fades out over the head fading in.
    const double t = (i + 0.5) / n;
    b[i] = static_cast<float>(b[i] * std::sin(t * M_PI / 2) + b[keep + i] * std::cos(t * M_PI / 2));
  }
  b.resize(keep);
}

Buffer Sequence(const std::vector<Note>& notes, const std::vector<Instrument>& instruments, double bpm,
                double lengthBeats, bool loop) {
  const double beat = 60.0 / bpm;
  Buffer out(Samples(lengthBeats * beat), 0.0f);
  for (const auto& n : notes) {
    // An instrument index outside the list throws here.
    Buffer v = instruments.at(n.instrument)(n.beats * beat, MidiHz(n.midi));
    MixInto(out, v, Samples(n.beat * beat), n.gain, loop);
  }
  return out;
}

}  // namespace synth
