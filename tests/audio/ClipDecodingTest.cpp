/*
 * Checks when a clip's Vorbis data is turned into samples, and that waiting to do so changes
 * neither the samples nor the timing. SDL_mixer's decode of the whole file is the reference for
 * the samples. Timing is compared between one mixer that mixes and another that merely advances.
 * Further tests cover which files may stay encoded, which mixer calls trigger decoding, and the
 * complete path through SoundManager in a running engine.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundModule.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {
std::string ReadFile(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What loading a clip used to keep: the whole file decoded by SDL_mixer.
std::vector<int16_t> WholeDecode(const std::string& bytes) {
  // SDL_mixer converts to the format its device was opened with, so the mixer must be open first
  // and the cast below relies on 16-bit output. The final 1 makes the call free the SDL_RWops; the
  // bytes remain the caller's.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return {};
  const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
  // alen counts bytes, so it is divided down to samples. Both channels are included, two values
  // per frame.
  std::vector<int16_t> out(s, s + chunk->alen / sizeof(int16_t));
  Mix_FreeChunk(chunk);
  return out;
}

// Addresses as the game uses them, without extension. A clip added to the content is not covered
// until it is listed here.
const char* kContentClips[] = {"Bgm/Title",      "Se/Fanfare",    "Se/Tap",        "Se/Click",     "Se/Draw",
                               "Se/StrokeAccepted", "Se/Stretch", "Se/Contract",   "Se/Land",      "Se/Fall",
                               "Se/Respawn",     "Se/SkinUnlock", "Se/PageTurn",   "Se/DialogOpen", "Se/DialogClose",
                               "Voice/MeowGoal", "Voice/MeowFall", "Voice/MeowSkin"};

// The built content's clips, with the mixer open in pumped mode.
class ClipDecodingTest : public ::testing::Test {
 protected:
  ClipDecodingTest() {
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
  }
  std::string Bytes(const char* address) { return ReadFile(engine.assets().Resolve(address, typeid(AudioClip))); }
  // Goes around the asset catalog, whose second load returns the cached clip. Each call gives a
  // new clip with a decoded state of its own.
  std::shared_ptr<AudioClip> Fresh(const char* address) { return AudioClip::Decode(Bytes(address), address, address); }
  // Not booted in these tests; it serves to find the content files.
  Engine engine;
};

TEST_F(ClipDecodingTest, ContentClipsStayEncodedUntilReadAndThenHoldExactlyTheWholeDecode) {
  for (const char* a : kContentClips) {
    const std::string bytes = Bytes(a);
    const std::vector<int16_t> whole = WholeDecode(bytes);
    ASSERT_FALSE(whole.empty()) << a;
    auto clip = AudioClip::Decode(bytes, a, a);
    EXPECT_FALSE(clip->decoded()) << a;
    EXPECT_EQ(clip->frequency(), 48000) << a;
    // Has to come before data(), which is what decodes the clip. Here the length must already be
    // right while the clip is still encoded. It counts frames, the reference counts samples of
    // both channels, hence the 2.
    EXPECT_EQ(2 * clip->samples(), static_cast<int64_t>(whole.size())) << a << ": the length its pages give";
    EXPECT_TRUE(clip->data() == whole) << a << ": the samples differ from a whole decode";
    EXPECT_TRUE(clip->decoded()) << a;
  }
}

TEST_F(ClipDecodingTest, OnlyACompleteUndamagedSingleVorbisStreamIsLeftEncoded) {
  const std::string tap = Bytes("Se/Tap");
  int rate = 0;
  int64_t frames = 0;
  // Fills rate and frames without producing samples. A wrong frame count would make an unheard
  // clip end at the wrong time.
  ASSERT_TRUE(AudioClip::ProbeVorbis(tap, rate, frames));
  EXPECT_EQ(rate, 48000);
  EXPECT_EQ(2 * frames, static_cast<int64_t>(WholeDecode(tap).size()));

  std::string flipped = tap;
  // Changes a single bit in the middle of the file. Ogg pages carry a checksum, so even this can
  // be detected without decoding the audio.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  // Some rows are close to valid: two streams in a row are legal in Ogg, and the WAV file is sound
  // but not Vorbis. They must still be refused here, because only a lone complete stream may wait
  // to be decoded.
  const struct {
    const char* what;
    std::string bytes;
  } rejected[] = {
      {"a flipped byte", flipped},
      {"cut short", tap.substr(0, tap.size() - 100)},
      {"only the headers", tap.substr(0, 200)},
      {"two streams in a row", tap + tap},
      {"bytes after the end", tap + "junk"},
      {"bytes before the start", "junk" + tap},
      {"not a stream", "OggS but not really a vorbis stream"},
      {"a wav file", SineWav(440.0f, 0.1f)},
      {"nothing", ""},
  };
  for (const auto& r : rejected) {
    EXPECT_FALSE(AudioClip::ProbeVorbis(r.bytes, rate, frames)) << r.what;
    // Anything else is decoded whole at load, or refused there, as before.
    try {
      // Two outcomes are accepted: a clip that already has its samples, or a std::runtime_error. A
      // clip left encoded fails the test, since its damage would show up only when played.
      EXPECT_TRUE(AudioClip::Decode(r.bytes, "x", "x")->decoded()) << r.what;
    } catch (const std::runtime_error&) {
    }
  }
}

// Output nobody hears is advanced, not mixed: every voice must end up where
// mixing would have left it, down to the last bit of its position.
TEST_F(ClipDecodingTest, AdvancingMovesVoicesExactlyAsMixingAndDecodesNothing) {
  // Pitches such as 1.37 and 0.61 move the position by fractions of a frame, where two ways of
  // adding up would drift apart. Looping, ending and muting are covered as well.
  const struct {
    float pitch;
    bool loop, mute;
  } cases[] = {{1.0f, false, false}, {1.0f, true, false}, {1.37f, false, false}, {0.61f, true, false},
               {2.5f, true, false},  {1.0f, true, true},  {0.9f, false, true}};
  for (const auto& c : cases) {
    // Two separate clips, so that decoding in one mixer cannot show up as decoded in the other.
    auto heardClip = Fresh("Se/Tap"), silentClip = Fresh("Se/Tap");
    AudioMixer mixed(48000), advanced(48000);
    int mixedStarts = 0, advancedStarts = 0;
    mixed.SetStartTap([&](const AudioClip&, AudioGroup) { ++mixedStarts; });
    advanced.SetStartTap([&](const AudioClip&, AudioGroup) { ++advancedStarts; });
    std::vector<AudioMixer::VoiceId> ids;
    for (auto* m : {&mixed, &advanced}) {
      // Otherwise Play itself would decode an audible clip, and the check that advancing decodes
      // nothing would fail.
      m->SetDecodeOnPlay(false);
      const auto v = m->CreateVoice();
      m->SetClip(v, m == &mixed ? heardClip : silentClip);
      m->SetPitch(v, c.pitch);
      m->SetLoop(v, c.loop);
      m->SetMute(v, c.mute);
      m->Play(v);
      ids.push_back(v);
    }
    std::vector<float> out(2 * 800);
    const std::string label = "pitch " + std::to_string(c.pitch) + (c.loop ? " loop" : "") + (c.mute ? " muted" : "");
    for (int block = 0; block < 40; ++block) {
      // One side produces 800 frames, the other only moves on by 800. State and position are
      // compared after every block and with exact equality, so a difference is caught in the block
      // where it starts.
      mixed.Mix(out.data(), 800);
      advanced.Advance(800);
      ASSERT_EQ(mixed.IsPlaying(ids[0]), advanced.IsPlaying(ids[1])) << label << ", block " << block;
      ASSERT_EQ(mixed.Time(ids[0]), advanced.Time(ids[1])) << label << ", block " << block;
    }
    // 40 blocks of 800 are 32000 frames, and at pitch 0.9 they use 28800 frames of the clip.
    // Se/Tap must be shorter than that for the voices that do not loop to have ended.
    EXPECT_EQ(mixed.IsPlaying(ids[0]), c.loop) << label;
    EXPECT_EQ(mixedStarts, advancedStarts) << label;
    // Advancing reports a start just as mixing does, once for an audible voice however often it
    // loops, and not at all for a muted one.
    EXPECT_EQ(advancedStarts, c.mute ? 0 : 1) << label;
    EXPECT_FALSE(silentClip->decoded()) << label;
    EXPECT_EQ(heardClip->decoded(), !c.mute) << label << ": only a heard voice needs its samples";
  }
}

// Where a device's thread mixes, a clip is decoded on the main thread the
// moment a voice playing it can be heard, never in the mix.
TEST_F(ClipDecodingTest, ADeviceMixerDecodesWhenAPlayingVoiceBecomesAudible) {
  // before leaves the voice in some state and after makes it audible. decodedBefore is true only
  // for the row that is audible at once, which therefore has no after step.
  const struct {
    const char* what;
    std::function<void(AudioMixer&, AudioMixer::VoiceId)> before, after;
    bool decodedBefore;
  } cases[] = {
      {"played audible", [](AudioMixer& m, auto v) { m.Play(v); }, nullptr, true},
      {"played muted, then unmuted",
       [](AudioMixer& m, auto v) {
         m.SetMute(v, true);
         m.Play(v);
       },
       [](AudioMixer& m, auto v) { m.SetMute(v, false); }, false},
      {"played at volume 0, then turned up",
       [](AudioMixer& m, auto v) {
         m.SetVolume(v, 0.0f);
         m.Play(v);
       },
       [](AudioMixer& m, auto v) { m.SetVolume(v, 0.5f); }, false},
      {"played in a silenced group, then the group turned up",
       [](AudioMixer& m, auto v) {
         m.SetGroup(v, AudioGroup::Effects);
         m.SetGroupVolume(AudioGroup::Effects, 0.0f);
         m.Play(v);
       },
       [](AudioMixer& m, auto) { m.SetGroupVolume(AudioGroup::Effects, 1.0f); }, false},
      {"played in a silenced group, then moved to an audible one",
       [](AudioMixer& m, auto v) {
         m.SetGroupVolume(AudioGroup::Music, 0.0f);
         m.SetGroup(v, AudioGroup::Music);
         m.Play(v);
       },
       [](AudioMixer& m, auto v) { m.SetGroup(v, AudioGroup::Effects); }, false},
      {"paused muted, then unmuted and resumed",
       [](AudioMixer& m, auto v) {
         m.SetMute(v, true);
         m.Play(v);
         m.Pause(v);
       },
       [](AudioMixer& m, auto v) {
         m.SetMute(v, false);
         m.UnPause(v);
       },
       false},
  };
  for (const auto& c : cases) {
    auto clip = Fresh("Se/Tap");
    // Keeps the default setting, unlike the pair of mixers in the test above, so decoding on play
    // is in force.
    AudioMixer m(48000);
    const auto v = m.CreateVoice();
    m.SetClip(v, clip);
    c.before(m, v);
    EXPECT_EQ(clip->decoded(), c.decodedBefore) << c.what;
    if (c.after) c.after(m, v);
    // No block has been mixed in this loop, so the samples can only have come from the setter,
    // Play or UnPause call itself. That is what keeps the work off a device's thread.
    EXPECT_TRUE(clip->decoded()) << c.what;
    EXPECT_TRUE(m.IsPlaying(v)) << c.what;
  }
  // Nothing that plays: a stopped voice unmuted or turned up stays encoded.
  auto clip = Fresh("Se/Tap");
  AudioMixer m(48000);
  const auto v = m.CreateVoice();
  m.SetClip(v, clip);
  m.SetMute(v, true);
  m.SetMute(v, false);
  m.SetVolume(v, 1.0f);
  EXPECT_FALSE(clip->decoded());
}

// A headless game without a tap: music and effects run their course on
// their lengths alone; once something listens, they are decoded and heard.
TEST(ClipDecodingGameTest, UnheardMusicAndEffectsRunTheirCourseUndecodedAndAreHeardOnceTapped) {
  // Comes first so that storage already points at an empty folder when the engine and the
  // SoundManager are created.
  DataDir data;
  TestContent content;
  content.Write("settings/build.json", R"({"scenes": ["Main"]})");
  content.Write("Scenes/Main.json", R"({"objects": []})");
  {
    // Lives only in this block, so it is gone before the game's own engine is built. The two clips
    // are copied into a small content folder whose scene is empty, and no other sound gets in the
    // way.
    Engine reader;  // the built content, for the two files
    for (const char* a : {"Bgm/Title", "Se/Tap"})
      content.Write(std::string(a) + ".ogg", ReadFile(reader.assets().root() / (std::string(a) + ".ogg")));
  }
  Engine engine{EngineOptions{content.root(), nullptr}};
  AudioOptions o;
  o.mode = AudioOutputMode::Pumped;
  RegisterAudioComponents(o);
  RegisterSoundComponents();
  engine.Boot();
  GameObject* go = GameObject::Create("SoundManager");
  auto* sm = go->AddComponent<SoundManager>();
  sm->PlayBGM("Bgm/Title");
  int callbacks = 0;
  sm->PlaySE("Se/Tap", [&] { ++callbacks; });
  // These are the clips the manager plays, not copies, so their decoded state below tells what
  // playback did.
  auto music = sm->LoadClip("Bgm/Title"), tap = sm->LoadClip("Se/Tap");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(tap, nullptr);
  // The effect's length in frames at 60 per second, plus two because the cast drops a part frame
  // and the end needs a frame to be noticed. A clip of 0.11 s gives 6.6, cut to 6, so 8 frames.
  const int tapFrames = static_cast<int>(tap->length() * 60.0f) + 2;
  engine.RunFrames(tapFrames);
  EXPECT_EQ(callbacks, 1) << "the effect ended on its length";
  EXPECT_TRUE(sm->seSourceList().empty());
  // The music was never decoded, yet its position must match the time that has run, to within one
  // frame.
  EXPECT_NEAR(sm->bgmSource()->time(), tapFrames / 60.0f, 1.0f / 60.0f) << "the music moved on";
  EXPECT_FALSE(music->decoded());
  EXPECT_FALSE(tap->decoded());

  Capture capture;
  // Attaching the tap is the only change before the next frames, so it is what turns advancing
  // into mixing and gets the music decoded.
  capture.Attach(engine.GetSystem<AudioSystem>()->mixer());
  engine.RunFrames(6);
  EXPECT_TRUE(music->decoded());
  EXPECT_GT(Peak(capture.Take()), 0.01f) << "the music is heard from where it had got to";
  sm->PlaySE("Se/Tap");
  EXPECT_FALSE(tap->decoded()) << "pumped output decodes in the mix, not at play";
  // A single frame is enough: its mix is the first to need the effect's samples.
  engine.RunFrames(1);
  EXPECT_TRUE(tap->decoded());
}
}  // namespace
