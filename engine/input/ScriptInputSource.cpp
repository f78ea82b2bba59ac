/*
 * Turns a text script into a flat list of timed steps when built, then hands the due ones out as
 * events on each Poll. Parsing stops with an exception at the first bad line, so a script that can
 * be polled was read in full. Steps timed by frame and steps timed in seconds sit in two sorted
 * index lists, each with a cursor that only moves forward, so a step comes out once. Seconds steps
 * pass through armed_, because their frame is known only once their time is reached. Percentages
 * stay unresolved until Poll, which is told the screen size.
 */
#include "engine/input/ScriptInputSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <sys/stat.h>

#include "engine/core/FloatText.h"

namespace {
// Cuts the line at the first '#' (without one, find gives npos and the whole line stays), then
// splits on white space. A carriage return counts as white space, so CRLF files parse the same.
std::vector<std::string> Tokens(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string> t;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    if (j > i) t.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return t;
}

// Plain decimal numbers only ("nan", "inf" and hex are not numbers here).
bool ParseNumber(std::string_view s, double& out) {
  // The first character rules out words and a leading plus. "-inf" gets past it, so the result
  // must still be tested for being finite.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.')) return false;
  return ParseDouble(s, out) && std::isfinite(out);
}
}  // namespace

// The limit counts input bytes, not output: 24 unprintable bytes become 96 characters plus the
// dots.
std::string ScriptInputSource::Excerpt(std::string_view text) {
  constexpr size_t Shown = 24;
  std::string out;
  for (size_t i = 0; i < text.size() && i < Shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  if (text.size() > Shown) out += "...";
  return out;
}

std::string ScriptInputSource::ReadFile(const std::filesystem::path& file, const std::string& what) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw std::runtime_error("cannot read " + what + " " + file.string());
  // The type is checked before opening, since fopen on a named pipe can block until a writer
  // appears.
  if (!S_ISREG(st.st_mode)) throw std::runtime_error(what + " " + file.string() + " is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > MaxFileBytes)
    throw std::runtime_error(what + " " + file.string() + " is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB");
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + what + " " + file.string());
  std::string text;
  char buf[65536];
  // Bounded even if the file grows while it is read.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    text.append(buf, n);
    // Leaves at most one buffer past the limit; the size test after the loop then reports it.
    if (text.size() > MaxFileBytes) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw std::runtime_error("cannot read " + what + " " + file.string());
  if (text.size() > MaxFileBytes)
    throw std::runtime_error(what + " " + file.string() + " is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB");
  return text;
}

ScriptInputSource::ScriptInputSource(const std::string& text, const std::string& origin) {
  Parse(text, origin);
  // Indexed by when they fall due, so a frame looks at its own steps only,
  // not at every step of a long script.
  for (size_t i = 0; i < steps_.size(); ++i) (steps_[i].bySeconds ? bySeconds_ : byFrame_).push_back(i);
  // Sorted by due frame, offset included: with "3 tap 1 1" above "3 key A", both downs (frame 3)
  // come before both ups (frame 4). Poll stops at the first step not yet due, so it relies on this
  // order.
  std::stable_sort(byFrame_.begin(), byFrame_.end(), [&](size_t a, size_t b) {
    return steps_[a].frame + steps_[a].offset < steps_[b].frame + steps_[b].offset;
  });
  // Offsets play no part here, as they are frames and Poll adds them when the time is reached.
  std::stable_sort(bySeconds_.begin(), bySeconds_.end(),
                   [&](size_t a, size_t b) { return steps_[a].seconds < steps_[b].seconds; });
}

std::unique_ptr<ScriptInputSource> ScriptInputSource::FromFile(const std::filesystem::path& file) {
  return std::make_unique<ScriptInputSource>(ReadFile(file, "input script"), file.string());
}

void ScriptInputSource::Parse(std::string_view text, const std::string& origin) {
  // Covers text given straight to the constructor, which has not been through ReadFile.
  if (text.size() > MaxFileBytes)
    throw std::runtime_error(origin + ": larger than " + std::to_string(MaxFileBytes >> 20) + " MiB");
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
  int lineNo = 0;
  using T = InputEvent::Type;
  for (size_t start = 0; start < text.size();) {
    // A last line without a newline ends at the end of the text; start then lands past it and the
    // loop stops.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    // Always throws, so the code after a check can rely on what was checked.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(origin + ":" + std::to_string(lineNo) + ": " + why);
    };
    if (line.size() > MaxLineBytes) fail("line longer than " + std::to_string(MaxLineBytes) + " bytes");
    auto tok = Tokens(line);
    if (tok.empty()) continue;
    Step when;
    {
      const std::string& w = tok[0];
      double v = 0;
      // The suffix alone picks the clock: "90" is frame 90, "90s" is ninety seconds.
      if (!w.empty() && w.back() == 's') {
        if (!ParseNumber(std::string_view(w).substr(0, w.size() - 1), v) || v < 0 || v > MaxSeconds)
          fail("bad time '" + Excerpt(w) + "' (seconds from 0 to " + std::to_string(static_cast<long long>(MaxSeconds)) +
               ")");
        when.bySeconds = true;
        when.seconds = v;
      } else {
        long long f = 0;
        // from_chars stops at the first character it cannot use, so the end pointer is compared
        // too; otherwise "3.5" would pass as frame 3.
        auto r = std::from_chars(w.data(), w.data() + w.size(), f);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size() || f < 1 || f > MaxFrame)
          fail("bad frame '" + Excerpt(w) + "' (frames count from 1; seconds end in 's')");
        when.frame = f;
      }
    }
    if (tok.size() < 2) fail("missing action after '" + Excerpt(tok[0]) + "'");
    const std::string& action = tok[1];
    std::vector<std::string> args(tok.begin() + 2, tok.end());
    auto coord = [&](const std::string& s) {
      Coord c;
      std::string n = s;
      if (!n.empty() && n.back() == '%') {
        c.percent = true;
        n.pop_back();
      }
      double v = 0;
      // A finite double can still be too large for a float, hence the second test.
      if (!ParseNumber(n, v) || !std::isfinite(static_cast<float>(v))) fail("bad coordinate '" + Excerpt(s) + "'");
      c.value = static_cast<float>(v);
      return c;
    };
    // Sets only a lower limit on the points; actions that take exactly one check the count
    // themselves.
    auto points = [&](size_t minPoints) {
      if (args.size() % 2 != 0 || args.size() < minPoints * 2)
        fail(action + " takes " + (minPoints > 1 ? "at least " + std::to_string(minPoints) + " points" : "X Y") +
             " (pairs of numbers)");
      std::vector<std::pair<Coord, Coord>> p;
      for (size_t i = 0; i < args.size(); i += 2) p.push_back({coord(args[i]), coord(args[i + 1])});
      return p;
    };
    // Appends one step that shares this line's WHEN. Pass x and y together or not at all: y is
    // dereferenced whenever x is set.
    auto add = [&](T type, int offset, const Coord* x = nullptr, const Coord* y = nullptr,
                   KeyCode key = KeyCode::None) {
      Step s = when;
      s.type = type;
      s.offset = offset;
      if (x) {
        s.x = *x;
        s.y = *y;
        s.hasPoint = true;
      }
      s.key = key;
      steps_.push_back(s);
    };
    auto keyArg = [&]() {
      if (args.size() != 1) fail(action + " takes one key name");
      KeyCode k = KeyCodeFromName(args[0]);
      if (k == KeyCode::None) fail("unknown key '" + Excerpt(args[0]) + "'");
      return k;
    };
    if (action == "tap") {
      auto p = points(1);
      if (p.size() != 1) fail("tap takes X Y");
      add(T::PointerDown, 0, &p[0].first, &p[0].second);
      add(T::PointerUp, 1, &p[0].first, &p[0].second);
    } else if (action == "press") {
      auto p = points(1);
      if (p.size() != 1) fail("press takes X Y");
      add(T::PointerDown, 0, &p[0].first, &p[0].second);
    } else if (action == "move") {
      auto p = points(1);
      for (size_t i = 0; i < p.size(); ++i) add(T::PointerMove, static_cast<int>(i), &p[i].first, &p[i].second);
    } else if (action == "release") {
      if (args.empty()) {
        // Stores no point, so Poll reports the last pointer position.
        add(T::PointerUp, 0);
      } else {
        auto p = points(1);
        if (p.size() != 1) fail("release takes nothing or X Y");
        add(T::PointerUp, 0, &p[0].first, &p[0].second);
      }
    } else if (action == "drag") {
      // "10 drag 0 0 50 0 100 0" presses in frame 10, moves in 11 and 12, and releases at the last
      // point in 13.
      auto p = points(2);
      add(T::PointerDown, 0, &p[0].first, &p[0].second);
      for (size_t i = 1; i < p.size(); ++i) add(T::PointerMove, static_cast<int>(i), &p[i].first, &p[i].second);
      add(T::PointerUp, static_cast<int>(p.size()), &p.back().first, &p.back().second);
    } else if (action == "key") {
      KeyCode k = keyArg();
      add(T::KeyDown, 0, nullptr, nullptr, k);
      add(T::KeyUp, 1, nullptr, nullptr, k);
    } else if (action == "keydown") {
      add(T::KeyDown, 0, nullptr, nullptr, keyArg());
    } else if (action == "keyup") {
      add(T::KeyUp, 0, nullptr, nullptr, keyArg());
    } else if (action == "quit") {
      if (!args.empty()) fail("quit takes nothing");
      add(T::Quit, 0);
    } else {
      fail("unknown action '" + Excerpt(action) + "'");
    }
  }
}

// Counts steps handed out, so a script with no steps is finished before the first Poll.
bool ScriptInputSource::finished() const { return done_ == steps_.size(); }

void ScriptInputSource::Poll(const InputPollTime& now, std::vector<InputEvent>& out) {
  std::vector<size_t> due;
  // One due in a frame that was never polled (polling began late) goes out
  // now rather than never.
  for (; nextByFrame_ < byFrame_.size(); ++nextByFrame_) {
    const Step& s = steps_[byFrame_[nextByFrame_]];
    if (s.frame + s.offset > now.frame) break;
    due.push_back(byFrame_[nextByFrame_]);
  }
  // A time in seconds is reached in the first frame at or after it; its
  // offsets count from that frame.
  for (; nextBySeconds_ < bySeconds_.size(); ++nextBySeconds_) {
    const size_t i = bySeconds_[nextBySeconds_];
    // The small margin absorbs rounding in the clock, so a step is not put off a frame by a tiny
    // shortfall.
    if (now.seconds + 1e-9 < steps_[i].seconds) break;
    // A "1.5s" tap first reached in frame 90 is armed as a press for frame 90 and a release for
    // frame 91.
    armed_.emplace(now.frame + steps_[i].offset, i);
  }
  // The set is ordered by due frame, so its front is the earliest. This runs after arming so that
  // steps with offset 0 go out in the same call.
  while (!armed_.empty() && armed_.begin()->first <= now.frame) {
    due.push_back(armed_.begin()->second);
    armed_.erase(armed_.begin());
  }
  // Due steps go out in file order.
  std::sort(due.begin(), due.end());
  for (size_t i : due) {
    const Step& s = steps_[i];
    InputEvent e;
    e.type = s.type;
    e.key = s.key;
    // Steps without a point (keys, quit, a bare release) leave lastPointer_ alone and report it as
    // their position.
    if (s.hasPoint) {
      // Off-screen points are held at the edge: a pointer cannot leave the screen.
      auto resolve = [](const Coord& c, float size) {
        // On a width of 1280, "50%" gives 640 and "150%" is held at 1280. The size must not be
        // negative, as std::clamp needs ordered bounds.
        return std::clamp(c.percent ? c.value / 100.0f * size : c.value, 0.0f, size);
      };
      lastPointer_ = {resolve(s.x, now.screenSize.x), resolve(s.y, now.screenSize.y)};
    }
    e.position = lastPointer_;
    out.push_back(e);
  }
  done_ += due.size();
}
