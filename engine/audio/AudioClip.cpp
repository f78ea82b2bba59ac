/*
 * Makes stereo 16-bit clips at the open mixer's rate, decoded either at once or on first use.
 * Decode probes the bytes: an Ogg Vorbis stream with sound pages and the mixer's own rate stays
 * encoded, its length read from the pages, and anything else is decoded immediately. For an
 * encoded clip, data() runs DecodeNow once, which fits the samples to the promised length and
 * frees the encoded bytes. The mixer has to be open both times: without it Decode throws, while
 * the delayed decode logs an error and leaves silence.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace {
// The open mixer's rate; throws unless it is open in the format clips use.
int MixerRate(const std::string& where) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) throw std::runtime_error(where + ": the mixer is not open");
  if (format != AUDIO_S16SYS || channels != AudioClip::Channels)
    throw std::runtime_error(where + ": the mixer is not in 16-bit stereo");
  return rate;
}

std::vector<int16_t> DecodeWithMixer(const std::string& bytes, const std::string& where) {
  // Mix_LoadWAV_RW converts to the mixer's format, so this check is what allows the buffer to be
  // read as int16_t below.
  MixerRate(where);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw std::runtime_error(where + ": " + SDL_GetError());
  // The 1 makes the mixer close rw itself, on failure too.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) throw std::runtime_error(where + ": not a sound file (" + Mix_GetError() + ")");
  const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
  std::vector<int16_t> samples(s, s + chunk->alen / sizeof(int16_t));
  Mix_FreeChunk(chunk);
  // An odd sample at the end has no partner for the other channel.
  if (samples.size() % AudioClip::Channels) samples.pop_back();
  return samples;
}

// The page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, zero
// start, over the page with its checksum field zeroed.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      // Pushes one byte through the polynomial bit by bit. For i = 1 the bit reaches the top after
      // seven shifts, and the eighth leaves 0x04C11DB7.
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

uint32_t ReadU32(const unsigned char* p) {
  // Little-endian on every platform; the casts come before the shifts so that a high top byte
  // doesn't overflow a signed int.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      frames_(static_cast<int64_t>(samples.size()) / Channels),
      samples_(std::move(samples)),
      decoded_(true) {
  // Drops a half frame: 7 samples make 3 frames, so 6 are kept.
  samples_.resize(static_cast<size_t>(frames_) * Channels);
}

AudioClip::AudioClip(Encoded, std::string name, int sampleRate, int64_t frames, std::string bytes, std::string where)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      frames_(frames),
      encoded_(std::move(bytes)),
      where_(std::move(where)) {}

const std::vector<int16_t>& AudioClip::data() const {
  // Threads that ask at the same time wait for one decode. DecodeNow catches its errors, so a
  // failed decode counts as done and isn't repeated.
  if (!decoded()) std::call_once(once_, [this] { DecodeNow(); });
  return samples_;
}

void AudioClip::DecodeNow() const {
  try {
    const int rate = MixerRate(where_);
    // Decoding yields samples at the mixer's current rate, so at another rate frames_ and
    // sampleRate_ would no longer describe them.
    if (rate != sampleRate_) throw std::runtime_error(where_ + ": the mixer's rate changed since the clip was read");
    samples_ = DecodeWithMixer(encoded_, where_);
  } catch (const std::exception& e) {
    Log::Error(std::string(e.what()) + "; the clip plays as silence");
    samples_.clear();
  }
  // Players were told the length from the stream's pages; hold to it so a
  // voice part-way through never reads past the end.
  const size_t want = static_cast<size_t>(frames_) * Channels;
  if (!samples_.empty() && samples_.size() != want)
    Log::Warning(where_ + ": decoded " + std::to_string(samples_.size() / Channels) + " frames, its pages promise " +
                 std::to_string(frames_));
  // Cuts or pads with silence: with 1000 frames promised and 998 decoded, 4 zero samples are
  // added.
  samples_.resize(want, 0);
  // Swapping with a temporary gives the memory back, which clear() need not do.
  std::string().swap(encoded_);
  // Stored last, so a thread that reads the flag with acquire ordering and sees true also sees the
  // finished samples.
  decoded_.store(true, std::memory_order_release);
}

// Walks the stream page by page without decoding audio, and accepts just one complete Vorbis
// stream. On false, rate may already have been overwritten, while frames is untouched.
bool AudioClip::ProbeVorbis(const std::string& bytes, int& rate, int64_t& frames) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  const auto& crc = CrcTable();
  size_t at = 0;
  bool first = true, ended = false;
  uint32_t serial = 0;
  int64_t last = -1;
  while (at < size) {
    // 27 bytes is the fixed part of a page header. Having ended already means that data follows
    // the last page.
    if (ended || size - at < 27 || std::memcmp(d + at, "OggS", 4) != 0 || d[at + 4] != 0) return false;
    const unsigned char flags = d[at + 5];
    int64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = static_cast<int64_t>(static_cast<uint64_t>(granule) << 8 | d[at + 6 + i]);
    const uint32_t pageSerial = ReadU32(d + at + 14);
    const uint32_t stored = ReadU32(d + at + 22);
    const size_t segments = d[at + 26];
    if (size - at < 27 + segments) return false;
    size_t body = 0;
    // The segment table's bytes add up to the body length: 255, 255 and 10 give 520 bytes after a
    // 30-byte header.
    for (size_t i = 0; i < segments; ++i) body += d[at + 27 + i];
    const size_t header = 27 + segments;
    if (size - at - header < body) return false;
    uint32_t sum = 0;
    for (size_t i = 0; i < header + body; ++i) {
      const unsigned char byte = (i >= 22 && i < 26) ? 0 : d[at + i];
      sum = (sum << 8) ^ crc[((sum >> 24) ^ byte) & 0xFF];
    }
    if (sum != stored) return false;
    const unsigned char* payload = d + at + header;
    if (first) {
      // The identification header: type 1, "vorbis", version 0, channels, rate.
      if (!(flags & 0x02) || body < 16 || payload[0] != 1 || std::memcmp(payload + 1, "vorbis", 6) != 0 ||
          ReadU32(payload + 7) != 0 || payload[11] == 0)
        return false;
      rate = static_cast<int>(ReadU32(payload + 12));
      serial = pageSerial;
      first = false;
    } else if (pageSerial != serial || (flags & 0x02)) {
      return false;  // a second stream (chained or multiplexed)
    }
    // A position of -1 marks a page on which no packet ends, so the previous position stands.
    if (granule != -1) last = granule;
    ended = (flags & 0x04) != 0;
    at += header + body;
  }
  // Empty input leaves first set, and a stream cut off before its end page leaves ended false.
  if (first || !ended || last <= 0 || rate <= 0) return false;
  frames = last;
  return true;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string bytes, const std::string& name, const std::string& where) {
  const int mixerRate = MixerRate(where);
  int rate = 0;
  int64_t frames = 0;
  // A different rate would be resampled, making the frame count from the pages wrong: 24000 frames
  // at 24000 Hz become about 48000 at 48000 Hz.
  if (ProbeVorbis(bytes, rate, frames) && rate == mixerRate)
    return std::make_shared<AudioClip>(Encoded{}, name, rate, frames, std::move(bytes), where);
  return std::make_shared<AudioClip>(name, mixerRate, DecodeWithMixer(bytes, where));
}
