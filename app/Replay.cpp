/*
 * Records a played attempt as text, reads such a file back, and compares the two runs by hashes of
 * the game's state. ReplayRecorder sits between the real input source and the game: Poll writes
 * down what passes through, and AfterFrame adds a hash at fixed intervals. ReplayFile::Parse
 * splits the text again into the starting record, the checkpoints and a script of the input. The
 * starting record has to be applied before play; after that, each frame's StateHash goes to Check.
 * Writers and parser share one line format and have to change together.
 */
#include "app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/GameData.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"

namespace {
constexpr uint64_t FnvOffset = 1469598103934665603ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

// Folds the exact bits, so the smallest difference between two runs counts, even 0.0 against -0.0.
// Shifting takes the low byte first whatever the machine's byte order: 1.0f is 0x3f800000 and
// folds 00, 00, 80, 3f.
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

// Order counts as much as the values: six floats per body as allBodies lists them, then the
// states. Adding, dropping or moving a Fold makes checkpoints already recorded fail.
uint64_t Replay::StateHash(Engine& engine) {
  Cat* cat = engine.FindObjectOfType<Cat>();
  if (!cat) return 0;
  uint64_t h = FnvOffset;
  for (const auto& ref : cat->allBodies) {
    Rigidbody2D* b = ref.Get();
    // A reference that no longer resolves adds nothing, so a body present in only one of the runs
    // changes the hash.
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

// Padded with zeros because Hash accepts exactly 16 digits: 255 becomes 00000000000000ff.
std::string Replay::HashText(uint64_t h) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

ReplayStart ReplayStart::FromRecord(const GameData& record) {
  ReplayStart s;
  s.stage = record.stage;
  s.skinId = record.skinId;
  s.owned = record.skinIdList;
  return s;
}

void ReplayStart::ApplyTo(GameData& record) const {
  record.stage = stage;
  record.skinIdList = owned;
  // The replay does not carry this list; entries left from the data folder would make the start
  // depend on that folder.
  record.newSkinIdList.clear();
  record.skinId = skinId;
}

// Parse checks these words by position, so their order is fixed.
std::string ReplayStart::Line() const {
  std::string line = "start stage " + std::to_string(stage) + " skin " + std::to_string(skinId) + " owned";
  for (int id : owned) line += " " + std::to_string(id);
  return line;
}

ReplayRecorder::ReplayRecorder(std::unique_ptr<InputSource> inner, const std::filesystem::path& file,
                               const ReplayStart& start)
    : inner_(std::move(inner)), file_(file), out_(file, std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write replay file " + file.string());
  out_ << "pathpaw-replay " << Replay::Version << "\n" << start.Line() << "\n";
  // The stream buffers, so a write error may show only after a flush. Testing here stops the run
  // before play begins.
  out_.flush();
  if (!out_) throw std::runtime_error("cannot write replay file " + file.string());
}

void ReplayRecorder::Poll(const InputPollTime& now, std::vector<InputEvent>& out) {
  // out may already hold events; only those the inner source appends are recorded, and they stay
  // in out for the game.
  const size_t first = out.size();
  inner_->Poll(now, out);
  for (size_t i = first; i < out.size(); ++i) {
    const InputEvent& e = out[i];
    const std::string f = std::to_string(now.frame) + " ";
    const std::string at = Coord(e.position.x) + " " + Coord(e.position.y);
    switch (e.type) {
      case InputEvent::Type::PointerDown:
      // Mouse and touch share the same words, so the file does not tell them apart.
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
  Flush();
}

void ReplayRecorder::AfterFrame(long long frame, uint64_t hash) {
  // With an interval of 60, frames 60, 120 and 180 get a checkpoint.
  if (frame % Replay::CheckpointInterval != 0) return;
  out_ << frame << " hash " << Replay::HashText(hash) << "\n";
  Flush();
}

void ReplayRecorder::Flush() {
  out_.flush();
  // The stream does not throw, so the caller has to ask writeError(), as GameHost::RunFrame does.
  // The first message is kept.
  if (!out_ && writeError_.empty()) writeError_ = "cannot write replay file " + file_.string() + " (disk full?)";
}

namespace {
// The words are views into line and must not outlive its text. A carriage return counts as space,
// so it never sticks to the last word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    // Blank lines and trailing spaces end with j equal to i; this keeps an empty word out.
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

// A whole decimal number in [min, max], digits only.
bool Whole(std::string_view s, long long min, long long max, long long& out) {
  // The digit test refuses a minus sign, which from_chars would accept.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= min && out <= max;
}

// Exactly the 16 hex digits the recorder writes.
bool Hash(std::string_view s, uint64_t& out) {
  // Sixteen hex digits are exactly 64 bits, so the conversion below cannot overflow.
  if (s.size() != 16 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && p == s.data() + s.size();
}

// Well inside the range of int, so the casts in Parse lose nothing.
constexpr long long MaxId = 1000000;
constexpr size_t MaxOwned = 1000;
}  // namespace

ReplayFile ReplayFile::Load(const std::filesystem::path& file) {
  // Parse copies what it keeps, so the text read here need not outlive the call.
  return Parse(ScriptInputSource::ReadFile(file, "input file"), file.string());
}

ReplayFile ReplayFile::Parse(std::string_view text, const std::string& origin) {
  // A UTF-8 byte order mark would stick to the first word and hide the version line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  ReplayFile r;
  std::string script;
  int number = 0;
  bool haveStart = false;
  for (size_t begin = 0; begin < text.size();) {
    const size_t nl = text.find('\n', begin);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    ++number;
    // Throws and so never returns; the code after each failed test relies on that.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(origin + ":" + std::to_string(number) + ": " + why);
    };
    if (line.size() > ScriptInputSource::MaxLineBytes)
      fail("line longer than " + std::to_string(ScriptInputSource::MaxLineBytes) + " bytes");
    // Comments are cut only for the tests here; the script keeps the line whole.
    const auto w = Words(line.substr(0, line.find('#')));
    if (number == 1 && !w.empty() && w[0] == "pathpaw-replay") {
      if (w.size() != 2) fail("the first line is 'pathpaw-replay " + std::to_string(Replay::Version) + "' and nothing else");
      if (w[1] != std::to_string(Replay::Version))
        fail("replay version " + ScriptInputSource::Excerpt(w[1]) + " is not " + std::to_string(Replay::Version) +
             (w[1] == "1" ? " (version 1 replays do not carry their starting record; record it again)" : ""));
      r.isReplay_ = true;
      script += "\n";  // keeps line numbers of errors right
      continue;
    }
    // A cut line can still look valid: "13 release 270 48" may have been 480. Plain scripts may
    // end without a line end.
    if (r.isReplay_ && nl == std::string_view::npos && !line.empty()) {
      Log::Warning(origin + ":" + std::to_string(number) + ": no line end; the recording was cut off here, so the line is left out");
      break;
    }
    if (number == 2 && r.isReplay_) {
      long long stage = 0, skin = 0;
      // The size test comes first, as it guards the indexing and keeps w.size() - 6 from wrapping.
      // "start stage 3 skin 2 owned 1 2" has 8 words, so 2 owned skins.
      if (w.size() < 6 || w[0] != "start" || w[1] != "stage" || !Whole(w[2], 1, MaxId, stage) || w[3] != "skin" ||
          !Whole(w[4], 1, MaxId, skin) || w[5] != "owned" || w.size() - 6 > MaxOwned)
        fail("the second line is 'start stage N skin N owned N...', not '" + ScriptInputSource::Excerpt(line) + "'");
      r.start_.stage = static_cast<int>(stage);
      r.start_.skinId = static_cast<int>(skin);
      // ReplayStart begins with skin 1 owned, which would otherwise be added to every replay.
      r.start_.owned.clear();
      for (size_t i = 6; i < w.size(); ++i) {
        long long id = 0;
        if (!Whole(w[i], 1, MaxId, id)) fail("bad owned skin '" + ScriptInputSource::Excerpt(w[i]) + "'");
        r.start_.owned.push_back(static_cast<int>(id));
      }
      if (std::find(r.start_.owned.begin(), r.start_.owned.end(), r.start_.skinId) == r.start_.owned.end())
        fail("the chosen skin " + std::to_string(skin) + " is not among the owned skins");
      haveStart = true;
      script += "\n";
      continue;
    }
    if (w.size() >= 2 && w[1] == "hash") {
      long long frame = 0;
      uint64_t h = 0;
      if (w.size() != 3 || !Whole(w[0], 1, ScriptInputSource::MaxFrame, frame) || !Hash(w[2], h))
        fail("bad checkpoint '" + ScriptInputSource::Excerpt(line) + "' (FRAME hash and 16 hex digits)");
      if (!r.checkpoints_.emplace(frame, h).second) fail("a second checkpoint for frame " + std::to_string(frame));
      // An empty line stands in for the checkpoint, so later script lines keep their numbers.
      script += "\n";
      continue;
    }
    script.append(line);
    script += "\n";
  }
  // Reached when the file ends after the version line or its start line was cut off.
  if (r.isReplay_ && !haveStart)
    throw std::runtime_error(origin + ":2: the replay has no 'start stage N skin N owned N...' line");
  r.script_ = std::move(script);
  return r;
}

// Most frames have no checkpoint and pass. A drift therefore shows at the next recorded frame, up
// to 59 frames after it began.
std::string ReplayFile::Check(long long frame, uint64_t hash) const {
  auto it = checkpoints_.find(frame);
  if (it == checkpoints_.end() || it->second == hash) return {};
  return "replay drifted at frame " + std::to_string(frame) + ": recorded " + Replay::HashText(it->second) +
         ", now " + Replay::HashText(hash);
}
