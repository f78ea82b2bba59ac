// pathpaw-sfx make --out DIR      writes every sound as DIR/<address>.ogg
// pathpaw-sfx analyse DIR         levels, clipping, loop seams, dominant frequency
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/sfx/OggIo.h"
#include "tools/sfx/Sounds.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {
double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

// Strongest frequency between 50 Hz and 4 kHz in the loudest half second.
double Dominant(const Buffer& b, int rate) {
  const size_t window = std::min<size_t>(b.size(), rate / 2);
  size_t start = 0;
  double best = -1;
  for (size_t s = 0; s + window <= b.size(); s += window / 2) {
    double e = 0;
    for (size_t i = s; i < s + window; ++i) e += b[i] * b[i];
    if (e > best) best = e, start = s;
  }
  double bestHz = 0, bestPower = -1;
  for (double hz = 50; hz <= 4000; hz += 5) {
    // Goertzel
    const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = start; i < start + window; ++i) {
      const double s0 = b[i] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double p = s1 * s1 + s2 * s2 - c * s1 * s2;
    if (p > bestPower) bestPower = p, bestHz = hz;
  }
  return bestHz;
}

// The jump from the last sample to the first over the typical step size
// (99th percentile of neighbouring differences): near or under 1 is seamless.
double SeamRatio(const Buffer& b) {
  std::vector<float> d;
  for (size_t i = 1; i < b.size(); ++i) d.push_back(std::fabs(b[i] - b[i - 1]));
  std::sort(d.begin(), d.end());
  const double p99 = d.empty() ? 0 : d[d.size() * 99 / 100];
  return p99 > 0 ? std::fabs(b.front() - b.back()) / p99 : 0;
}

int Make(const fs::path& out) {
  for (const auto& s : AllSounds()) {
    const fs::path file = out / (s.address + ".ogg");
    fs::create_directories(file.parent_path());
    // Long loops at a lower quality keep the music small; effects are short.
    WriteOgg(file, s.render(), s.loop && s.address.rfind("Bgm/", 0) == 0 ? 0.1f : 0.4f);
  }
  return 0;
}

int Analyse(const fs::path& dir) {
  std::printf("%-20s %7s %8s %8s %8s %6s %8s %7s\n", "clip", "secs", "peak dB", "rms dB", "clipped", "hz", "seam", "KiB");
  for (const auto& s : AllSounds()) {
    const fs::path file = dir / (s.address + ".ogg");
    int rate = 0;
    const Buffer b = ReadOgg(file, rate);
    size_t clipped = 0;
    for (float v : b) clipped += std::fabs(v) >= 0.999f;
    std::printf("%-20s %7.2f %8.1f %8.1f %8zu %6.0f %8s %7.1f\n", s.address.c_str(), b.size() / double(rate),
                Db(Peak(b)), Db(Rms(b)), clipped, Dominant(b, rate),
                s.loop ? std::to_string(SeamRatio(b)).substr(0, 5).c_str() : "-", fs::file_size(file) / 1024.0);
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "make" && argc == 4 && std::string(argv[2]) == "--out") return Make(argv[3]);
    if (cmd == "analyse" && argc == 3) return Analyse(argv[2]);
    std::cerr << "usage: pathpaw-sfx make --out DIR | pathpaw-sfx analyse DIR\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "pathpaw-sfx: " << e.what() << "\n";
    return 1;
  }
}
