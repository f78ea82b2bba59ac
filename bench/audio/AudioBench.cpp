// Mixing cost of a busy moment: one looping music track plus 16 effects at
// assorted pitches (so every voice is resampled), mixed in device-sized
// blocks. The counter rt_ratio is CPU time over the audio time produced: the
// share of one core the mixer needs (the goal is under 0.05). The second
// benchmark loads a clip that is already loaded: a cache hit, no decode.
//   bench_audio
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
constexpr int kRate = 48000;
constexpr int kBlock = 1024;

std::shared_ptr<AudioClip> Tone(const char* name, float hz, float seconds) {
  std::vector<int16_t> s(2 * static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size() / 2; ++i) {
    const auto v = static_cast<int16_t>(3000 * std::sin(2 * M_PI * hz * i / kRate));
    s[2 * i] = s[2 * i + 1] = v;
  }
  return std::make_shared<AudioClip>(name, kRate, std::move(s));
}

void BM_MixMusicAnd16Effects(benchmark::State& state) {
  AudioMixer mixer(kRate);
  auto music = Tone("music", 220, 30);
  auto effect = Tone("effect", 880, 2);
  auto m = mixer.CreateVoice();
  mixer.SetClip(m, music);
  mixer.SetLoop(m, true);
  mixer.SetGroup(m, AudioGroup::Music);
  mixer.Play(m);
  for (int i = 0; i < 16; ++i) {
    auto v = mixer.CreateVoice();
    mixer.SetClip(v, effect);
    mixer.SetLoop(v, true);  // stays busy for the whole run
    mixer.SetPitch(v, 0.75f + 0.05f * i);
    mixer.SetGroup(v, AudioGroup::Effects);
    mixer.Play(v);
  }
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    mixer.Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  const double audioSeconds = static_cast<double>(state.iterations()) * kBlock / kRate;
  state.counters["audio_s"] = audioSeconds;
  // time / (iterations × block seconds)
  state.counters["rt_ratio"] = benchmark::Counter(static_cast<double>(kBlock) / kRate,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixMusicAnd16Effects)->UseRealTime();

void BM_ClipSecondLoadIsACacheHit(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-bench-audio-XXXXXX").string();
  std::filesystem::path root = mkdtemp(tmpl.data());
  {
    // A one-second 16-bit mono WAV.
    std::ofstream f(root / "tone.wav", std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    u32(36 + 2 * kRate);
    f << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(kRate), u32(2 * kRate), u16(2), u16(16);
    f << "data";
    u32(2 * kRate);
    for (int i = 0; i < kRate; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
  }
  {
    Log::SetEcho(false);
    Engine engine(EngineOptions{root, nullptr});
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
    auto first = engine.assets().Load<AudioClip>("tone");
    if (!first) state.SkipWithError("the clip did not load");
    for (auto _ : state) {
      auto again = engine.assets().Load<AudioClip>("tone");
      if (again != first) state.SkipWithError("second load decoded again");
      benchmark::DoNotOptimize(again.get());
    }
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ClipSecondLoadIsACacheHit);
}  // namespace

BENCHMARK_MAIN();
