/*
 * Records a looping sine through an AudioMixer into WAV files and checks them against what was
 * mixed. A test attaches a WavRecorder to a mixer, calls Mix, and ends the recording with Finish;
 * it passes no samples to the recorder itself, so the Mix calls are the only source of sound. Read
 * then parses the file independently of the recorder. The last test runs Mix on a second thread,
 * with a mutex-guarded block count ordering the two threads.
 */
#include "engine/audio/WavRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "tests/platform/TempFolder.h"

namespace {
// A quarter-scale 440 Hz sine, looping.
std::shared_ptr<AudioClip> Tone() {
  // One second of interleaved stereo: 48000 frames, two samples each. Exactly 440 whole cycles
  // fit, so the loop joins without a jump.
  std::vector<int16_t> s(2 * 48000);
  for (size_t i = 0; i < s.size() / 2; ++i)
    s[2 * i] = s[2 * i + 1] = static_cast<int16_t>(std::lrint(8192.0 * std::sin(2.0 * M_PI * 440.0 * i / 48000.0)));
  return std::make_shared<AudioClip>("tone", 48000, std::move(s));
}

struct Wav {
  bool valid = false;
  int rate = 0, channels = 0, bits = 0;
  std::vector<int16_t> samples;
};
// A PCM WAV file whose sizes agree with its length.
Wav Read(const std::filesystem::path& file) {
  const std::string b = TempFolder::ReadPath(file);
  Wav w;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  };
  // The length test comes first because the reads below reach up to byte 43. A file that fails
  // either line comes back with valid false and no samples. For 2401 stereo frames at 16 bits the
  // data is 9604 bytes, the file 9648, and the size at offset 4 must be 9640.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 8, "WAVEfmt ") || b.compare(36, 4, "data")) return w;
  if (u32(4) != b.size() - 8 || u32(40) != b.size() - 44 || u16(20) != 1) return w;
  w.valid = true;
  w.channels = u16(22);
  w.rate = static_cast<int>(u32(24));
  w.bits = u16(34);
  w.samples.resize((b.size() - 44) / 2);
  std::memcpy(w.samples.data(), b.data() + 44, 2 * w.samples.size());
  return w;
}

AudioMixer::VoiceId PlayTone(AudioMixer& m) {
  const auto v = m.CreateVoice();
  m.SetClip(v, Tone());
  m.SetLoop(v, true);
  m.Play(v);
  return v;
}

// Pumped output: the file holds every block exactly as mixed, at 16 bits.
TEST(WavRecorder, HoldsWhatTheMixerMixedBlockByBlock) {
  TempFolder dir;
  AudioMixer m(48000);
  PlayTone(m);
  WavRecorder rec(m, dir.path() / "out.wav");
  std::vector<float> mixed;
  // Uneven sizes, down to a single frame, add up to the 2401 frames expected below.
  for (int frames : {800, 801, 799, 1}) {
    std::vector<float> block(2 * static_cast<size_t>(frames));
    m.Mix(block.data(), frames);
    mixed.insert(mixed.end(), block.begin(), block.end());
  }
  std::string error;
  ASSERT_TRUE(rec.Finish(error)) << error;
  EXPECT_EQ(rec.frames(), 2401);
  const Wav w = Read(dir.path() / "out.wav");
  ASSERT_TRUE(w.valid);
  EXPECT_EQ(w.rate, 48000);
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.bits, 16);
  ASSERT_EQ(w.samples.size(), mixed.size());
  int off = 0;
  // Counts the samples that differ from the rounded mix, so a broken file gives one failure
  // instead of thousands.
  for (size_t i = 0; i < mixed.size(); ++i) off += std::abs(w.samples[i] - std::lrint(mixed[i] * 32767.0f)) > 0;
  EXPECT_EQ(off, 0);
  std::vector<float> after(2 * 100);
  m.Mix(after.data(), 100);
  EXPECT_EQ(Read(dir.path() / "out.wav").samples.size(), mixed.size()) << "nothing is written after Finish";
}

TEST(WavRecorder, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  TempFolder dir;
  AudioMixer m(48000);
  EXPECT_THROW(
      {
        try {
          WavRecorder rec(m, dir.path() / "no such folder" / "out.wav");
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("no such folder/out.wav"), std::string::npos) << e.what();
          // Rethrown so that EXPECT_THROW still sees the exception after its message has been
          // checked.
          throw;
        }
      },
      std::runtime_error);
  // A full disk: the blocks cannot be written, and Finish says so.
  PlayTone(m);
  // This device opens normally but fails writes with a no-space error, so construction succeeds
  // and the failure must surface in Finish.
  WavRecorder full(m, "/dev/full");
  std::vector<float> block(2 * 48000);
  for (int i = 0; i < 4; ++i) m.Mix(block.data(), 48000);
  std::string error;
  EXPECT_FALSE(full.Finish(error));
  EXPECT_EQ(error, "cannot write the sound to /dev/full");
  std::string again;
  EXPECT_FALSE(full.Finish(again)) << "the answer stays";
}

// A device's thread mixes on while the main thread changes voices and
// finishes the recording: the file is whole, and holds only what was mixed
// before Finish returned.
TEST(WavRecorder, FinishingWhileAnotherThreadMixesLeavesAWholeFile) {
  TempFolder dir;
  AudioMixer m(48000);
  auto rec = std::make_unique<WavRecorder>(m, dir.path() / "out.wav");
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable mixedOne;
  long long blocks = 0;
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    while (!stop.load()) {
      m.Mix(block.data(), 256);
      // Counted after Mix returns, so blocks >= n means n blocks are completely mixed. Mix runs
      // outside the lock, which covers only the counter.
      std::lock_guard lock(mutex);
      ++blocks;
      mixedOne.notify_all();
    }
  });
  const auto waitBlocks = [&](long long n) {
    std::unique_lock lock(mutex);
    mixedOne.wait(lock, [&] { return blocks >= n; });
  };
  const auto v = PlayTone(m);
  waitBlocks(20);
  m.Stop(v);
  waitBlocks(40);
  std::string error;
  EXPECT_TRUE(rec->Finish(error)) << error;
  const int64_t written = rec->frames();
  waitBlocks(60);
  stop = true;
  device.join();
  EXPECT_EQ(rec->frames(), written) << "nothing after Finish";
  const Wav w = Read(dir.path() / "out.wav");
  ASSERT_TRUE(w.valid);
  EXPECT_EQ(static_cast<int64_t>(w.samples.size()), 2 * written);
  // At least 40 blocks, 10240 frames, were mixed before Finish was called; the bound of 9984
  // allows for one block less.
  EXPECT_GE(written, 40 * 256 - 256);
}
}  // namespace
