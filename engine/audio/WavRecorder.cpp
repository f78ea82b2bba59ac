#include "engine/audio/WavRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"

namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The 44-byte header of a PCM WAV file holding `frames` stereo frames.
void Header(unsigned char (&h)[44], int rate, int64_t frames) {
  // Past 4 GiB the sizes cannot be told; they stay at the largest value.
  const uint64_t bytes = static_cast<uint64_t>(frames) * kChannels * kBytesPerSample;
  const uint32_t data = bytes > 0xFFFFFFFFull - 36 ? 0xFFFFFFFFu - 36 : static_cast<uint32_t>(bytes);
  std::memcpy(h, "RIFF", 4);
  PutU32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);  // PCM
  PutU16(h + 22, kChannels);
  PutU32(h + 24, static_cast<uint32_t>(rate));
  PutU32(h + 28, static_cast<uint32_t>(rate * kChannels * kBytesPerSample));
  PutU16(h + 32, kChannels * kBytesPerSample);
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, data);
}
}  // namespace

WavRecorder::WavRecorder(AudioMixer& mixer, std::filesystem::path file) : mixer_(mixer), file_(std::move(file)) {
  out_ = std::fopen(file_.c_str(), "wb");
  if (!out_) throw std::runtime_error("cannot write the sound to " + file_.string() + ": " + std::strerror(errno));
  unsigned char h[44];
  Header(h, mixer_.sampleRate(), 0);
  if (std::fwrite(h, sizeof h, 1, out_) != 1) failed_ = true;
  mixer_.SetTap([this](const float* samples, int frames) { Write(samples, frames); });
}

WavRecorder::~WavRecorder() {
  std::string ignored;
  Finish(ignored);
}

void WavRecorder::Write(const float* samples, int frames) {
  if (frames <= 0 || failed_.load()) return;
  const size_t n = static_cast<size_t>(frames) * kChannels;
  if (block_.size() < n) block_.resize(n);
  for (size_t i = 0; i < n; ++i) block_[i] = static_cast<int16_t>(std::lrint(samples[i] * 32767.0f));
  if (std::fwrite(block_.data(), sizeof(int16_t), n, out_) != n) {
    failed_ = true;
    return;
  }
  frames_ += frames;
}

bool WavRecorder::Finish(std::string& error) {
  if (!finished_) {
    finished_ = true;
    mixer_.SetTap({});  // after this no block reaches Write
    unsigned char h[44];
    Header(h, mixer_.sampleRate(), frames_.load());
    bool ok = !failed_.load() && std::fseek(out_, 0, SEEK_SET) == 0 && std::fwrite(h, sizeof h, 1, out_) == 1;
    ok = std::fclose(out_) == 0 && ok;
    out_ = nullptr;
    ok_ = ok;
  }
  if (!ok_) error = "cannot write the sound to " + file_.string();
  return ok_;
}
