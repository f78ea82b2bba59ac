#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
constexpr int kChunkFrames = 1024;
// The dummy driver's thread sleeps one block per turn and two more when the
// device closes, and closing waits for it: with 1024 frames that was about
// 60 ms of every headless run. Its output is never heard, so a small block
// costs nothing (at 64 frames it still sleeps a whole millisecond a turn).
constexpr int kDummyChunkFrames = 64;

bool OpenMixer(int rate) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG);
  const char* driver = SDL_GetCurrentAudioDriver();
  const int chunk = driver && std::string(driver) == "dummy" ? kDummyChunkFrames : kChunkFrames;
  // No format changes allowed: SDL converts for the device, clips are
  // decoded straight into this format.
  return Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, chunk, nullptr, 0) == 0;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + file.string() + "'");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

AudioSystem::AudioSystem(AudioOptions options) : mixer_(options.sampleRate) {
  const bool hadAudio = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  deviceOpen_ = OpenMixer(options.sampleRate);
  if (!deviceOpen_) {
    Log::Warning(std::string("Audio: no output device (") + SDL_GetError() + "); playing silently");
    // The dummy driver still decodes clips, so players behave the same.
    if (!hadAudio && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer(options.sampleRate)) Log::Warning(std::string("Audio: cannot decode clips (") + SDL_GetError() + ")");
  }
  subsystemInit_ = !hadAudio && SDL_WasInit(SDL_INIT_AUDIO);
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool dummy = !deviceOpen_ || (driver && std::string(driver) == "dummy");
  pumped_ = options.mode == AudioOutputMode::Pumped || (options.mode == AudioOutputMode::Auto && dummy) ||
            !deviceOpen_;
  if (!pumped_) Mix_HookMusic(&AudioSystem::DeviceCallback, this);
  // Pumped output is mixed on this thread, only when someone listens.
  mixer_.SetDecodeOnPlay(!pumped_);
}

AudioSystem::~AudioSystem() {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels)) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
  }
  if (subsystemInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::DeviceCallback(void* self, unsigned char* stream, int len) {
  auto* s = static_cast<AudioSystem*>(self);
  const int frames = len / static_cast<int>(2 * sizeof(int16_t));
  // Sized once for the device's block; the callback never allocates after that.
  if (s->deviceBlock_.size() < static_cast<size_t>(2 * frames)) s->deviceBlock_.resize(2 * frames);
  s->mixer_.Mix(s->deviceBlock_.data(), frames);
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(std::lrint(s->deviceBlock_[i] * 32767.0f));
}

const std::vector<float>& AudioSystem::Pump(int frames) {
  block_.resize(2 * static_cast<size_t>(std::max(frames, 0)));
  mixer_.Mix(block_.data(), frames);
  return block_;
}

void AudioSystem::EndOfFrame() {
  if (!pumped_ || !Engine::HasCurrent()) return;
  carry_ += static_cast<double>(Engine::Current().time().unscaledDeltaTime) * mixer_.sampleRate();
  const int frames = static_cast<int>(carry_);
  carry_ -= frames;
  if (frames <= 0) return;
  // Pumped output goes nowhere but the tap: without one, the voices only
  // move on, and clips nobody hears stay encoded.
  if (mixer_.HasTap())
    Pump(frames);
  else
    mixer_.Advance(frames);
}

void RegisterAudioComponents(AudioOptions options) {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  if (!Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  if (!e.GetSystem<AudioSystem>()) e.AddSystem<AudioSystem>(options);
  e.assets().RegisterType<AudioClip>({".ogg", ".wav"}, [](const std::filesystem::path& file, const std::string& a) {
    const auto slash = a.find_last_of('/');
    return AudioClip::Decode(ReadBytes(file), slash == std::string::npos ? a : a.substr(slash + 1), a);
  });
}
