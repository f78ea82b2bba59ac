#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

// Timed input read from a text file, for tests and `pathpaw --headless --input FILE`.
//
// One event per line: WHEN ACTION ARGS. '#' starts a comment; blank lines are skipped.
//   WHEN   a frame number (Time.frameCount; the first frame is 1), or
//          seconds of real time since start with an "s" suffix ("1.5s": the
//          first frame at or after it).
//   tap X Y                 press at WHEN, release one frame later
//   press X Y               primary pointer goes down
//   move X Y [X Y ...]      pointer moves; the first point at WHEN, each
//                           further point one frame later
//   release [X Y]           pointer goes up (where it is, or at X Y)
//   drag X Y X Y [X Y ...]  press at the first point, one point per frame,
//                           release one frame after the last point
//   key NAME                key down at WHEN, up one frame later
//   keydown NAME, keyup NAME
//   quit                    asks the engine to stop
// X and Y are pixels of the render resolution with the origin at the bottom
// left (like Input.mousePosition), or percentages of the screen ("50%");
// points off the screen are held at its edge.
// NAME is a KeyCode name: Escape, Return, Space, A, Alpha1, F11, ...
// Events of one frame apply in file order. Numbers are plain decimals
// (no "nan" or "inf"); a leading UTF-8 byte-order mark is skipped.
class ScriptInputSource : public InputSource {
 public:
  // Throws std::runtime_error "<origin>:<line>: <reason>" on a bad line.
  explicit ScriptInputSource(const std::string& text, const std::string& origin = "input script");
  static std::unique_ptr<ScriptInputSource> FromFile(const std::filesystem::path& file);

  // A script or replay file's bytes: a regular file of at most MaxFileBytes,
  // else std::runtime_error ("what" names the kind of file in messages).
  static std::string ReadFile(const std::filesystem::path& file, const std::string& what);
  // At most a short excerpt of text, control bytes as \xNN, for messages.
  static std::string Excerpt(std::string_view text);

  static constexpr size_t MaxFileBytes = size_t{64} << 20;
  static constexpr size_t MaxLineBytes = 64 * 1024;
  static constexpr double MaxSeconds = 1e6;
  static constexpr long long MaxFrame = 1000000000;

  void Poll(const InputPollTime& now, std::vector<InputEvent>& out) override;
  bool finished() const override;
  size_t stepCount() const { return steps_.size(); }

 private:
  struct Coord {
    float value = 0;
    bool percent = false;
  };
  struct Step {
    bool bySeconds = false;
    long long frame = 0;
    double seconds = 0;
    int offset = 0;  // frames after WHEN
    InputEvent::Type type;
    Coord x, y;
    bool hasPoint = false;
    KeyCode key = KeyCode::None;
  };
  void Parse(std::string_view text, const std::string& origin);

  std::vector<Step> steps_;
  // Indices of steps_ by the frame they fall due (frame steps) and by time
  // (steps in seconds), each with the first one not yet out.
  std::vector<size_t> byFrame_, bySeconds_;
  size_t nextByFrame_ = 0, nextBySeconds_ = 0;
  std::set<std::pair<long long, size_t>> armed_;  // steps in seconds reached: (frame due, index)
  size_t done_ = 0;
  Vector2 lastPointer_;
};
