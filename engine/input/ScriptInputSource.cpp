#include "engine/input/ScriptInputSource.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> t;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

bool ParseNumber(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

ScriptInputSource::ScriptInputSource(const std::string& text, const std::string& origin) { Parse(text, origin); }

std::unique_ptr<ScriptInputSource> ScriptInputSource::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read input script " + file.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::make_unique<ScriptInputSource>(text, file.string());
}

void ScriptInputSource::Parse(const std::string& text, const std::string& origin) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  using T = InputEvent::Type;
  while (std::getline(lines, line)) {
    ++lineNo;
    auto tok = Tokens(line);
    if (tok.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(origin + ":" + std::to_string(lineNo) + ": " + why);
    };
    Step when;
    {
      std::string w = tok[0];
      double v = 0;
      if (!w.empty() && w.back() == 's') {
        if (!ParseNumber(w.substr(0, w.size() - 1), v) || v < 0) fail("bad time '" + w + "'");
        when.bySeconds = true;
        when.seconds = v;
      } else {
        long long f = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), f);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size() || f < 1)
          fail("bad frame '" + w + "' (frames count from 1; seconds end in 's')");
        when.frame = f;
      }
    }
    if (tok.size() < 2) fail("missing action after '" + tok[0] + "'");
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
      if (!ParseNumber(n, v)) fail("bad coordinate '" + s + "'");
      c.value = static_cast<float>(v);
      return c;
    };
    auto points = [&](size_t minPoints) {
      if (args.size() % 2 != 0 || args.size() < minPoints * 2)
        fail(action + " takes " + (minPoints > 1 ? "at least " + std::to_string(minPoints) + " points" : "X Y") +
             " (pairs of numbers)");
      std::vector<std::pair<Coord, Coord>> p;
      for (size_t i = 0; i < args.size(); i += 2) p.push_back({coord(args[i]), coord(args[i + 1])});
      return p;
    };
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
      if (k == KeyCode::None) fail("unknown key '" + args[0] + "'");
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
        add(T::PointerUp, 0);
      } else {
        auto p = points(1);
        if (p.size() != 1) fail("release takes nothing or X Y");
        add(T::PointerUp, 0, &p[0].first, &p[0].second);
      }
    } else if (action == "drag") {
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
      fail("unknown action '" + action + "'");
    }
  }
}

bool ScriptInputSource::finished() const {
  return std::all_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.phase == Step::Phase::Done; });
}

void ScriptInputSource::Poll(const InputPollTime& now, std::vector<InputEvent>& out) {
  using P = Step::Phase;
  for (auto& s : steps_) {
    if (s.phase != P::Waiting) continue;
    const bool reached = s.bySeconds ? now.seconds + 1e-9 >= s.seconds : now.frame >= s.frame;
    if (!reached) continue;
    s.fireFrame = (s.bySeconds ? now.frame : s.frame) + s.offset;
    s.phase = P::Armed;
  }
  // Due steps go out in file order; one due in a frame that was never polled
  // (polling began late) goes out now rather than never.
  for (auto& s : steps_) {
    if (s.phase != P::Armed || s.fireFrame > now.frame) continue;
    InputEvent e;
    e.type = s.type;
    e.key = s.key;
    if (s.hasPoint) {
      auto resolve = [](const Coord& c, float size) { return c.percent ? c.value / 100.0f * size : c.value; };
      lastPointer_ = {resolve(s.x, now.screenSize.x), resolve(s.y, now.screenSize.y)};
    }
    e.position = lastPointer_;
    out.push_back(e);
    s.phase = P::Done;
  }
}
