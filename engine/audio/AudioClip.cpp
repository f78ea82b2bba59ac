#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, const std::string& name,
                                             const std::string& where) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) throw std::runtime_error(where + ": the mixer is not open");
  if (format != AUDIO_S16SYS || channels != Channels)
    throw std::runtime_error(where + ": the mixer is not in 16-bit stereo");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw std::runtime_error(where + ": " + SDL_GetError());
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) throw std::runtime_error(where + ": not a sound file (" + Mix_GetError() + ")");
  const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
  std::vector<int16_t> samples(s, s + chunk->alen / sizeof(int16_t));
  Mix_FreeChunk(chunk);
  if (samples.size() % Channels) samples.pop_back();
  return std::make_shared<AudioClip>(name, rate, std::move(samples));
}
