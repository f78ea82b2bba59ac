// The game's sounds, each made from oscillators, noise, envelopes and
// filters. Levels: effects peak at 0.7, voices at 0.6, the fanfare at 0.6,
// the music at 0.3, so a busy moment stays under full scale.
#include "tools/sfx/Sounds.h"

#include <cmath>

namespace synth {
namespace {

using Fn = std::function<float(double t, int i)>;

Buffer Render(double seconds, const Fn& fn) {
  Buffer b(Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = fn(static_cast<double>(i) / Rate, static_cast<int>(i));
  return b;
}

Buffer Finish(Buffer b, float peak) {
  Normalize(b, peak);
  EdgeFades(b);
  return b;
}

// A frequency sweep from a to b (exponential), sine with a touch of triangle.
Buffer Sweep(double seconds, double a, double b, double tau, double wobbleHz, double wobbleDepth) {
  Osc s(Wave::Sine), t(Wave::Triangle), w(Wave::Sine);
  return Render(seconds, [&](double time, int) {
    const double hz = a * std::pow(b / a, time / seconds) * (1 + wobbleDepth * w.Next(wobbleHz));
    return (0.8f * s.Next(hz) + 0.2f * t.Next(hz)) * Decay(time, tau, 0.005);
  });
}

// A bell-like tone: sine plus a quiet fifth harmonic, decaying.
Buffer Bell(double seconds, double hz, double tau) {
  Osc a(Wave::Sine), b(Wave::Sine);
  return Render(seconds, [&](double t, int) { return (a.Next(hz) + 0.15f * b.Next(hz * 3.0)) * Decay(t, tau); });
}

// A cat's meow: a buzzy source under two moving formants, the pitch rising
// then falling, with a little vibrato.
Buffer Meow(double seconds, double basePitch, double peakPitch, double endPitch, uint32_t seed) {
  Osc src(Wave::Saw), vib(Wave::Sine);
  Noise breath(seed);
  Svf f1(Svf::Band, 4.0), f2(Svf::Band, 6.0);
  return Render(seconds, [&](double t, int) {
    const double u = t / seconds;
    const double pitch = u < 0.35 ? basePitch + (peakPitch - basePitch) * (u / 0.35)
                                  : peakPitch + (endPitch - peakPitch) * ((u - 0.35) / 0.65);
    const double hz = pitch * (1 + 0.015 * vib.Next(6.0));
    const float x = src.Next(hz) + 0.05f * breath.Next();
    // "m" (closed, low) opening to "a" then closing to "ow".
    const double open = std::sin(M_PI * std::min(1.0, u * 1.3));
    const float y = f1.Process(x, 350 + 650 * open) + 0.6f * f2.Process(x, 1500 + 1200 * open);
    return y * Adsr(t, seconds - 0.12, 0.04, 0.1, 0.8, 0.12);
  });
}

Buffer Tap() {
  return Finish(Bell(0.07, 1320, 0.018), 0.7f);
}

Buffer Click() {
  Osc sq(Wave::Square);
  Noise n(7);
  OnePole lp;
  return Finish(Render(0.03, [&](double t, int) {
                  return lp.Process(0.6f * sq.Next(2000) + 0.4f * n.Next(), 6000) * Decay(t, 0.006, 0.0005);
                }),
                0.6f);
}

// A soft pencil scratch, looped: band-passed noise with a slow rasp.
Buffer Draw() {
  Noise n(11);
  Svf bp(Svf::Band, 2.0);
  Osc rasp(Wave::Sine);
  Buffer b = Render(1.25, [&](double, int) {
    const double m = 0.6 + 0.4 * rasp.Next(4.0);
    return static_cast<float>(bp.Process(n.Next(), 2800) * m);
  });
  CrossfadeLoop(b, 0.25);
  Normalize(b, 0.45f);
  return b;
}

Buffer StrokeAccepted() {
  Buffer b(Samples(0.35), 0.0f);
  MixInto(b, Bell(0.2, MidiHz(88), 0.06), 0);
  MixInto(b, Bell(0.25, MidiHz(95), 0.08), Samples(0.08));
  return Finish(b, 0.7f);
}

Buffer Stretch() { return Finish(Sweep(0.4, 260, 880, 0.25, 9.0, 0.03), 0.65f); }
Buffer Contract() { return Finish(Sweep(0.28, 820, 300, 0.15, 0.0, 0.0), 0.6f); }

Buffer Land() {
  Osc s(Wave::Sine);
  Noise n(23);
  OnePole lp;
  return Finish(Render(0.2, [&](double t, int) {
                  const double hz = 45 + 90 * std::exp(-t / 0.03);
                  return s.Next(hz) * Decay(t, 0.06) + 0.5f * lp.Process(n.Next(), 500) * Decay(t, 0.02);
                }),
                0.7f);
}

Buffer Fall() { return Finish(Sweep(0.8, 1100, 280, 0.6, 5.0, 0.01), 0.6f); }

Buffer Arpeggio(const std::vector<double>& notes, double step, double tau, double tail) {
  Buffer b(Samples(step * notes.size() + tail), 0.0f);
  for (size_t i = 0; i < notes.size(); ++i) MixInto(b, Bell(tail, MidiHz(notes[i]), tau), Samples(step * i));
  return b;
}

Buffer Respawn() { return Finish(Arpeggio({72, 76, 79, 84}, 0.05, 0.08, 0.3), 0.65f); }

Buffer SkinUnlock() {
  Buffer b = Arpeggio({72, 76, 79, 84, 88, 91}, 0.07, 0.25, 0.8);
  Noise n(31);
  Svf hp(Svf::High, 1.0);
  Buffer shimmer = Render(1.0, [&](double t, int) { return hp.Process(n.Next(), 7000) * 0.15f * Decay(t, 0.3, 0.1); });
  MixInto(b, shimmer, Samples(0.2));
  return Finish(b, 0.7f);
}

Buffer PageTurn() {
  Noise n(41);
  Svf bp(Svf::Band, 1.5);
  return Finish(Render(0.22, [&](double t, int) {
                  return bp.Process(n.Next(), 800 + 4000 * t / 0.22) * Adsr(t, 0.12, 0.03, 0.05, 0.7, 0.1);
                }),
                0.5f);
}

Buffer TwoTone(double a, double b) {
  Buffer out(Samples(0.22), 0.0f);
  MixInto(out, Bell(0.12, MidiHz(a), 0.04), 0);
  MixInto(out, Bell(0.15, MidiHz(b), 0.05), Samples(0.07));
  return Finish(out, 0.55f);
}

// Soft brass: detuned saws through a low-pass that opens with the note.
Instrument Brass() {
  return [](double seconds, double hz) {
    Osc a(Wave::Saw), b(Wave::Saw, 0.3);
    Svf lp(Svf::Low, 0.9);
    return Render(seconds + 0.25, [&](double t, int) {
      const float env = Adsr(t, seconds, 0.03, 0.15, 0.7, 0.25);
      const float x = 0.5f * (a.Next(hz) + b.Next(hz * 1.004));
      return lp.Process(x, hz * (1.5 + 4 * env)) * env;
    });
  };
}

Buffer Fanfare() {
  // G4 C5 E5, then a held C major chord.
  std::vector<Note> notes = {{0, 0.45, 67, 0.8f, 0}, {0.5, 0.45, 72, 0.8f, 0}, {1, 0.45, 76, 0.8f, 0},
                             {1.5, 2.5, 79, 0.8f, 0}, {1.5, 2.5, 72, 0.5f, 0}, {1.5, 2.5, 76, 0.5f, 0},
                             {1.5, 2.5, 60, 0.5f, 0}};
  Buffer b = Sequence(notes, {Brass()}, 150, 5, false);
  return Finish(b, 0.6f);
}

// The title and play music: a calm loop of 12 bars at 90 beats a minute
// (32 s). Pad chords, a plucked bass, a bell melody on a pentatonic scale
// and a quiet shaker; every tail wraps to the start, so it loops cleanly.
Buffer Music() {
  const Instrument pad = [](double seconds, double hz) {
    Osc a(Wave::Triangle), b(Wave::Triangle, 0.5);
    OnePole lp;
    return Render(seconds + 0.8, [&](double t, int) {
      return lp.Process(0.5f * (a.Next(hz) + b.Next(hz * 1.003)), 1200) * Adsr(t, seconds, 0.6, 0.5, 0.8, 0.8);
    });
  };
  const Instrument bass = [](double seconds, double hz) {
    Osc a(Wave::Sine), b(Wave::Sine);
    return Render(seconds + 0.2, [&](double t, int) {
      return (a.Next(hz) + 0.25f * b.Next(hz * 2)) * Decay(t, 0.35, 0.01) * Adsr(t, seconds, 0.005, 0.01, 1, 0.15);
    });
  };
  const Instrument bell = [](double seconds, double hz) { return Bell(seconds + 0.8, hz, 0.45); };
  const Instrument shaker = [](double seconds, double) {
    Noise n(53);
    Svf hp(Svf::High, 1.0);
    return Render(seconds, [&](double t, int) { return hp.Process(n.Next(), 6000) * Decay(t, 0.025, 0.004); });
  };
  // C, Am, F, G, three times.
  const int roots[4] = {48, 45, 41, 43};
  const int thirds[4] = {4, 3, 4, 4};
  std::vector<Note> notes;
  for (int bar = 0; bar < 12; ++bar) {
    const double at = bar * 4.0;
    const int r = roots[bar % 4];
    for (int k : {12, 12 + thirds[bar % 4], 19}) notes.push_back({at, 3.8, static_cast<double>(r + k), 0.16f, 0});
    notes.push_back({at, 1.5, static_cast<double>(r), 0.5f, 1});
    notes.push_back({at + 2, 1.5, static_cast<double>(r + 7), 0.4f, 1});
    for (int e = 0; e < 8; ++e) notes.push_back({at + e * 0.5, 0.1, 0, e % 2 ? 0.05f : 0.08f, 3});
  }
  // A melody on C major pentatonic, a phrase per four bars with variations.
  const int scale[5] = {72, 74, 76, 79, 81};
  const int phrase[3][8] = {{2, 3, 4, 3, 2, 1, 0, -1}, {0, 2, 3, 2, 4, 3, 1, -1}, {4, 3, 2, 3, 1, 2, 0, -1}};
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 8; ++i)
      if (phrase[p][i] >= 0) notes.push_back({p * 16.0 + i * 2.0, 1.0, static_cast<double>(scale[phrase[p][i]]), 0.3f, 2});
  Buffer b = Sequence(notes, {pad, bass, bell, shaker}, 90, 48, true);
  Normalize(b, 0.3f);
  return b;
}

}  // namespace

const std::vector<SoundSpec>& AllSounds() {
  static const std::vector<SoundSpec> sounds = {
      {"Bgm/Title", true, Music},
      {"Se/Fanfare", false, Fanfare},
      {"Se/Tap", false, Tap},
      {"Se/Click", false, Click},
      {"Se/Draw", true, Draw},
      {"Se/StrokeAccepted", false, StrokeAccepted},
      {"Se/Stretch", false, Stretch},
      {"Se/Contract", false, Contract},
      {"Se/Land", false, Land},
      {"Se/Fall", false, Fall},
      {"Se/Respawn", false, Respawn},
      {"Se/SkinUnlock", false, SkinUnlock},
      {"Se/PageTurn", false, PageTurn},
      {"Se/DialogOpen", false, [] { return TwoTone(76, 83); }},
      {"Se/DialogClose", false, [] { return TwoTone(83, 76); }},
      {"Voice/MeowGoal", false, [] { return Finish(Meow(0.55, 520, 780, 600, 61), 0.6f); }},
      {"Voice/MeowFall", false, [] { return Finish(Meow(0.6, 700, 760, 380, 67), 0.6f); }},
      {"Voice/MeowSkin", false, [] { return Finish(Meow(0.4, 600, 900, 700, 71), 0.6f); }},
  };
  return sounds;
}

}  // namespace synth
