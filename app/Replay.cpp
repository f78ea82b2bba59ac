#include "app/Replay.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"

namespace {
constexpr uint64_t FnvOffset = 1469598103934665603ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

void Fold(uint64_t& h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    h ^= (bits >> (8 * i)) & 0xffu;
    h *= FnvPrime;
  }
}

std::string Coord(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}
}  // namespace

uint64_t Replay::StateHash(Engine& engine) {
  Cat* cat = engine.FindObjectOfType<Cat>();
  if (!cat) return 0;
  uint64_t h = FnvOffset;
  for (const auto& ref : cat->allBodies) {
    Rigidbody2D* b = ref.Get();
    if (!b) continue;
    Fold(h, b->position().x);
    Fold(h, b->position().y);
    Fold(h, b->rotation());
    Fold(h, b->velocity().x);
    Fold(h, b->velocity().y);
    Fold(h, b->angularVelocity());
  }
  Fold(h, static_cast<float>(cat->state));
  if (GameManager* gm = engine.FindObjectOfType<GameManager>()) Fold(h, static_cast<float>(gm->gameState()));
  return h;
}

std::string Replay::HashText(uint64_t h) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

ReplayRecorder::ReplayRecorder(std::unique_ptr<InputSource> inner, const std::filesystem::path& file)
    : inner_(std::move(inner)), out_(file, std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write replay file " + file.string());
  out_ << "pathpaw-replay " << Replay::Version << "\n";
}

void ReplayRecorder::Poll(const InputPollTime& now, std::vector<InputEvent>& out) {
  const size_t first = out.size();
  inner_->Poll(now, out);
  for (size_t i = first; i < out.size(); ++i) {
    const InputEvent& e = out[i];
    const std::string f = std::to_string(now.frame) + " ";
    const std::string at = Coord(e.position.x) + " " + Coord(e.position.y);
    switch (e.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::TouchDown: out_ << f << "press " << at << "\n"; break;
      case InputEvent::Type::PointerMove:
      case InputEvent::Type::TouchMove: out_ << f << "move " << at << "\n"; break;
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::TouchUp: out_ << f << "release " << at << "\n"; break;
      case InputEvent::Type::KeyDown: out_ << f << "keydown " << KeyCodeName(e.key) << "\n"; break;
      case InputEvent::Type::KeyUp: out_ << f << "keyup " << KeyCodeName(e.key) << "\n"; break;
      case InputEvent::Type::Quit: out_ << f << "quit\n"; break;
    }
  }
  out_.flush();
}

void ReplayRecorder::AfterFrame(long long frame, uint64_t hash) {
  if (frame % Replay::CheckpointInterval != 0) return;
  out_ << frame << " hash " << Replay::HashText(hash) << "\n";
  out_.flush();
}

ReplayFile ReplayFile::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  ReplayFile r;
  std::string line;
  std::ostringstream script;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string a, b, c;
    words >> a >> b >> c;
    if (number == 1 && a == "pathpaw-replay") {
      if (b != std::to_string(Replay::Version))
        throw std::runtime_error(file.string() + ":1: replay version " + b + " is not " +
                                 std::to_string(Replay::Version));
      r.isReplay_ = true;
      script << "\n";  // keeps line numbers of errors right
      continue;
    }
    if (b == "hash") {
      char* end = nullptr;
      const unsigned long long h = std::strtoull(c.c_str(), &end, 16);
      const long long frame = std::atoll(a.c_str());
      if (c.empty() || *end != '\0' || frame <= 0)
        throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": bad checkpoint");
      r.checkpoints_[frame] = h;
      script << "\n";
      continue;
    }
    script << line << "\n";
  }
  r.script_ = script.str();
  return r;
}

std::string ReplayFile::Check(long long frame, uint64_t hash) const {
  auto it = checkpoints_.find(frame);
  if (it == checkpoints_.end() || it->second == hash) return {};
  return "replay drifted at frame " + std::to_string(frame) + ": recorded " + Replay::HashText(it->second) +
         ", now " + Replay::HashText(hash);
}
