#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/ManualAdNetwork.h"
#include "game/play/Cat.h"
#include "engine/platform/SettingsFile.h"
#include "tests/game/GameFixture.h"

namespace {
constexpr int kRate = 48000;
constexpr int kFrame = kRate / 60;  // samples of one game frame

// The samples of a 16-bit stereo WAV, as floats; empty when it is not one.
std::vector<float> ReadWav(const std::filesystem::path& file, int& rate) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") ||
      bytes.compare(36, 4, "data") || u32(40) != bytes.size() - 44 || u32(4) != bytes.size() - 8)
    return {};
  rate = static_cast<int>(u32(24));
  std::vector<float> out((bytes.size() - 44) / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t s;
    std::memcpy(&s, bytes.data() + 44 + 2 * i, 2);
    out[i] = s / 32767.0f;
  }
  return out;
}

// How much of `clip` the recording holds from frame `at` on, over its first
// `frames` frames (looping clips wrap, from their own frame `clipStart`): the
// least-squares gain of the clip in the recording, and how alike the two are.
struct Match {
  int at = -1;
  float gain = 0, likeness = 0;
};
Match MatchAt(const std::vector<float>& rec, const AudioClip& clip, int at, int frames, int clipStart = 0) {
  const auto& d = clip.data();
  const int64_t n = clip.samples();
  double rc = 0, cc = 0, rr = 0;
  for (int i = 0; i < frames && 2 * static_cast<size_t>(at + i) + 1 < rec.size(); ++i) {
    const int64_t j = (clipStart + i) % n;
    for (int ch = 0; ch < 2; ++ch) {
      const double r = rec[2 * static_cast<size_t>(at + i) + ch], c = d[2 * j + ch] / 32768.0;
      rc += r * c, cc += c * c, rr += r * r;
    }
  }
  Match m;
  m.at = at;
  m.gain = cc > 0 ? static_cast<float>(rc / cc) : 0.0f;
  m.likeness = cc > 0 && rr > 0 ? static_cast<float>(rc / std::sqrt(cc * rr)) : 0.0f;
  return m;
}
// The best match of the clip's start within `slack` frames of `expected`.
Match Find(const std::vector<float>& rec, const AudioClip& clip, int expected, int slack) {
  const int window = static_cast<int>(std::min<int64_t>(clip.samples(), kRate / 10));
  Match best;
  for (int at = std::max(0, expected - slack); at <= expected + slack; ++at) {
    const Match m = MatchAt(rec, clip, at, window);
    if (m.likeness > best.likeness) best = m;
  }
  return best;
}

// The recorded solution of stage 1, played headless with --audio-out: the
// file holds the music from its first frame, the title tap, the scratch of
// the stroke for as long as it is drawn, the stroke's acceptance, and the
// fanfare and the meow at the goal, each where and as loud as the game
// played it (the effects and voices at full volume).
TEST_F(GameFixture, AudioOutRecordsStageOneAsItIsPlayed) {
  const auto content = SettingsFile::DefaultContentRoot();
  const auto wav = dataDir / "stage1.wav";
  GameHostOptions o;
  o.headless = true;
  o.inputScript = (content / "Solutions/Stage001.txt").string();
  o.audioOut = wav.string();
  host = std::make_unique<GameHost>(o);
  // No banner that loads on its own thread's time: the layout, and with it
  // where the solution's strokes land, stays the same on a busy machine.
  AdNetwork::Install(std::make_unique<ManualAdNetwork>());
  host->Boot();
  // Frames start at 1; frame f's sound is mixed into samples (f-1)·800 on.
  const auto sampleOf = [](long long frame) { return static_cast<int>((frame - 1) * kFrame); };
  long long goalFrame = -1, cheerFrame = -1, drawStart = -1, drawEnd = -1;
  for (int i = 0; i < 900 && !host->engine().quitRequested(); ++i) {
    ASSERT_TRUE(host->RunFrame()) << host->error();
    GameManager* g = gm();
    if (g && g->gameState() == GameState::Goal && goalFrame < 0) goalFrame = Time::frameCount();
    // The fanfare and the meow belong to the cat's cheer, once it has landed.
    Animator* cheer = g && g->cat() ? g->cat()->animator.Get() : nullptr;
    if (cheer && cheerFrame < 0 && cheer->GetCurrentAnimatorStateInfo(0).IsName("Goal")) cheerFrame = Time::frameCount();
    const bool drawing = g && g->isTapping();
    if (drawing && drawStart < 0) drawStart = Time::frameCount();
    if (!drawing && drawStart >= 0 && drawEnd < 0) drawEnd = Time::frameCount();
  }
  std::string error;
  ASSERT_TRUE(host->FinishAudioOut(error)) << error;
  ASSERT_GT(goalFrame, 0) << "the solution reaches the goal";
  ASSERT_GE(cheerFrame, goalFrame) << "the cat cheers";
  ASSERT_GT(drawEnd, drawStart);
  const long long frames = Time::frameCount();
  auto& assets = host->engine().assets();
  const auto clip = [&](const char* a) {
    auto c = assets.Load<AudioClip>(a);
    EXPECT_NE(c, nullptr) << a;
    return c;
  };
  const auto music = clip("Bgm/Title"), tap = clip("Se/Tap"), draw = clip("Se/Draw"),
             accepted = clip("Se/StrokeAccepted"), fanfare = clip("Se/Fanfare"), meow = clip("Voice/MeowGoal");
  host.reset();

  int rate = 0;
  const auto rec = ReadWav(wav, rate);
  ASSERT_EQ(rate, kRate);
  EXPECT_EQ(static_cast<long long>(rec.size()), 2 * frames * kFrame) << "one frame's time of sound a frame";
  int full = 0;
  for (float s : rec) full += std::fabs(s) >= 1.0f;
  EXPECT_EQ(full, 0) << "samples at full scale";

  // The music plays from the first sample, at its own level.
  const Match m = MatchAt(rec, *music, 0, kRate / 2);
  EXPECT_GT(m.likeness, 0.7f);
  EXPECT_NEAR(m.gain, 1.0f, 0.05f);

  struct Event {
    const char* what;
    const AudioClip* clip;
    int from, to;  // the samples it must start in
  };
  const auto check = [&](const Event& e) {
    SCOPED_TRACE(e.what);
    const Match found = Find(rec, *e.clip, (e.from + e.to) / 2, (e.to - e.from) / 2);
    EXPECT_GE(found.at, e.from);
    EXPECT_LE(found.at, e.to);
    EXPECT_GT(found.likeness, 0.8f);
    EXPECT_NEAR(found.gain, 1.0f, 0.1f);
    return found.at;
  };
  // Each within a frame of the frame that played it.
  const auto around = [](int sample) { return std::pair{sample - kFrame, sample + kFrame}; };
  const auto [tapFrom, tapTo] = around(sampleOf(30));
  check({"title tap", tap.get(), tapFrom, tapTo});
  const auto [drawFrom, drawTo] = around(sampleOf(drawStart));
  const int scratchAt = check({"stroke scratch", draw.get(), drawFrom, drawTo});
  const auto [acceptedFrom, acceptedTo] = around(sampleOf(drawEnd));
  check({"stroke accepted", accepted.get(), acceptedFrom, acceptedTo});
  // The fanfare opens the cat's cheer, which starts once it has landed
  // after the goal (the animator shows the cheer when its blend is done).
  const int fanfareAt = check({"fanfare", fanfare.get(), sampleOf(goalFrame), sampleOf(cheerFrame) + kFrame});
  // The meow 0.19 s into the cheer (its event at 0.2 s, on a frame).
  const auto [meowFrom, meowTo] = around(fanfareAt + kRate * 19 / 100);
  check({"goal meow", meow.get(), meowFrom, meowTo});
  // The scratch goes on while the stroke is drawn and stops with it.
  const int lastDrawn = sampleOf(drawEnd) - kFrame;
  EXPECT_NEAR(MatchAt(rec, *draw, lastDrawn - kFrame, kFrame, lastDrawn - kFrame - scratchAt).gain, 1.0f, 0.1f);
  const int afterRamp = sampleOf(drawEnd) + kFrame;
  EXPECT_NEAR(MatchAt(rec, *draw, afterRamp, kFrame, afterRamp - scratchAt).gain, 0.0f, 0.25f);
}
}  // namespace
