/*
 * Feeds short text scripts to ScriptInputSource and checks what game code then reads through
 * Input. The pointer tests build a ScriptRun: its engine plays the script through InputSystem
 * while a PointerProbe stores one entry per frame, so entry i holds frame i + 1. The parsing tests
 * construct the source alone and compare the start of the exception text. The InputState tests use
 * no script and hand touches to InputSystem::Apply or set the pointer space directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"

namespace {
// One frame of button 0. down and up are true only on the frame of the change, while held runs
// from the press to the frame before the release: a press on frame 2 and a release on 5 give held
// on 2, 3 and 4.
struct PointerFrame {
  bool down, held, up;
  Vector2 position;
  // Lets gtest compare whole vectors of frames at once. A new field has to be added here, or a
  // difference in it goes unnoticed.
  bool operator==(const PointerFrame& o) const {
    return down == o.down && held == o.held && up == o.up && position == o.position;
  }
};
// gtest prints failed comparisons through this operator. The flags come out as digits, so a frame
// with a fresh press starts with {110.
std::ostream& operator<<(std::ostream& os, const PointerFrame& p) {
  return os << "{" << p.down << p.held << p.up << " " << p.position << "}";
}

// Records what game code sees in Update, frame by frame.
class PointerProbe : public Behaviour {
 public:
  std::vector<PointerFrame> frames;
  // Holds frame counts, not indexes into frames: Escape going down on the second frame stores 2.
  std::vector<long long> escapeDown;
  void Update() override {
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Input::mousePosition()});
    if (Input::GetKeyDown(KeyCode::Escape)) escapeDown.push_back(Time::frameCount());
  }
};

// The engine is a member, so it exists before the constructor body adds the input system and
// creates the probe's object.
struct ScriptRun {
  Engine engine;
  PointerProbe* probe;
  explicit ScriptRun(const std::string& script) {
    ComponentRegistry::Register<PointerProbe>("PointerProbe");
    // The second argument is the label put in front of parse errors, not a file to open. A script
    // that does not parse throws from here.
    engine.AddSystem<InputSystem>(std::make_unique<ScriptInputSource>(script, "test.input"));
    probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
  }
};
}  // namespace

TEST(ScriptInput, PressMoveReleaseGivesThePointerStatesFrameByFrame) {
  // A line is a frame, an action and its points. A move with two points spends a frame on each,
  // here 3 and 4, and a release without a point keeps the last position.
  ScriptRun r("# a stroke\n2 press 10 20\n3 move 15 25 20 30\n5 release\n");
  r.engine.RunFrames(6);
  const std::vector<PointerFrame> want = {
      {false, false, false, {0, 0}},    // 1
      {true, true, false, {10, 20}},    // 2: went down
      {false, true, false, {15, 25}},   // 3
      {false, true, false, {20, 30}},   // 4
      {false, false, true, {20, 30}},   // 5: went up where it was
      {false, false, false, {20, 30}},  // 6
  };
  EXPECT_EQ(r.probe->frames, want);
}

TEST(ScriptInput, DragIsPressPointsAndReleaseOneFrameApart) {
  // A drag of n points takes n + 1 frames: down at the first point on frame 3, moves on 4 and 5,
  // up at the last point on 6.
  ScriptRun r("3 drag 0 0 5 5 10 10\n");
  r.engine.RunFrames(7);
  const std::vector<PointerFrame> want = {
      {false, false, false, {0, 0}},  {false, false, false, {0, 0}}, {true, true, false, {0, 0}},
      {false, true, false, {5, 5}},   {false, true, false, {10, 10}}, {false, false, true, {10, 10}},
      {false, false, false, {10, 10}},
  };
  EXPECT_EQ(r.probe->frames, want);
}

// A frame reports one change of the pointer: a release and a press due in
// the same frame are two taps, the press going out a frame later, not one
// short stroke from the first point to the second.
TEST(ScriptInput, AReleaseAndAPressInOneFrameAreTwoPointerEvents) {
  // In the second case both events are due on frame 100, so the release waits until 101. In the
  // third the tap's own release takes frame 101 and pushes the press to 102. The move due on 101
  // merges into that press, which therefore shows at (70, 80), and the release slips to 103.
  struct Case {
    const char* script;
    std::vector<PointerFrame> want;  // frames 100 to 103
  } cases[] = {
      {"100 press 100 300\n101 release 100 300\n101 press 400 700\n102 release\n",
       {{true, true, false, {100, 300}},
        {false, false, true, {100, 300}},
        {true, true, false, {400, 700}},
        {false, false, true, {400, 700}}}},
      {"100 press 10 20\n100 release 10 20\n",
       {{true, true, false, {10, 20}},
        {false, false, true, {10, 20}},
        {false, false, false, {10, 20}},
        {false, false, false, {10, 20}}}},
      {"100 tap 5 5\n101 press 50 60\n101 move 70 80\n102 release\n",
       {{true, true, false, {5, 5}},
        {false, false, true, {5, 5}},
        {true, true, false, {70, 80}},
        {false, false, true, {70, 80}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // A new engine for each case, so frames count from 1 again and the pointer starts out up.
    ScriptRun r(c.script);
    r.engine.RunFrames(103);
    // Index 99 is frame 100, and running 103 frames leaves four entries from there.
    const std::vector<PointerFrame> got(r.probe->frames.begin() + 99, r.probe->frames.end());
    EXPECT_EQ(got, c.want);
  }
}

// The lines need not stand in time order: the first is due on frame 3, the second on frame 2.
TEST(ScriptInput, TapKeysSecondsAndPercentages) {
  // The manual clock runs 1/60 s a frame; 0.05 s is reached on frame 3.
  ScriptRun r("0.05s tap 50% 25%\n2 key Escape\n6 keydown Escape\n8 keyup Escape\n");
  r.engine.RunFrames(9);
  ASSERT_EQ(r.probe->frames.size(), 9u);
  // A percentage is taken of the screen's width for X and of its height for Y.
  const Vector2 at = Input::screenSize();
  EXPECT_FALSE(r.probe->frames[1].down);
  EXPECT_TRUE(r.probe->frames[2].down);
  EXPECT_EQ(r.probe->frames[2].position, Vector2(at.x * 0.5f, at.y * 0.25f));
  EXPECT_TRUE(r.probe->frames[3].up);
  // The key action has to let go of Escape by itself before frame 6, or the keydown there would be
  // no new press. Frame 7 adds nothing, because a held key goes down only once.
  EXPECT_EQ(r.probe->escapeDown, (std::vector<long long>{2, 6}));
}

TEST(ScriptInput, KeyStaysHeldUntilReleased) {
  Engine e;
  auto& input = e.AddSystem<InputSystem>(std::make_unique<ScriptInputSource>("1 keydown Space\n3 keyup Space\n"));
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    e.RunFrame();
    // Three places for down, held and up. On the release frame the key already counts as not held,
    // which gives --U and not -HU.
    seen.push_back(std::string(Input::GetKeyDown(KeyCode::Space) ? "D" : "-") + (Input::GetKey(KeyCode::Space) ? "H" : "-") +
                   (Input::GetKeyUp(KeyCode::Space) ? "U" : "-"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"DH-", "-H-", "--U", "---"}));
  EXPECT_TRUE(input.source()->finished());
}

// The quit only sets a flag that the caller reads after a frame; RunFrame still returns normally.
TEST(ScriptInput, QuitAsksTheEngineToStop) {
  Engine e;
  e.AddSystem<InputSystem>(std::make_unique<ScriptInputSource>("2 quit\n"));
  e.RunFrame();
  EXPECT_FALSE(e.quitRequested());
  e.RunFrame();
  EXPECT_TRUE(e.quitRequested());
}

TEST(ScriptInput, BadLinesNameTheFileLineAndReason) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 tap 10\n", "test.input:1: tap takes X Y (pairs of numbers)"},
      {"\n# ok\n0 press 1 1\n", "test.input:3: bad frame '0' (frames count from 1; seconds end in 's')"},
      {"x press 1 1\n", "test.input:1: bad frame 'x'"},
      {"-1s press 1 1\n", "test.input:1: bad time '-1s'"},
      {"1 fly 1 1\n", "test.input:1: unknown action 'fly'"},
      {"1 key Hyper\n", "test.input:1: unknown key 'Hyper'"},
      {"1 press 1 y\n", "test.input:1: bad coordinate 'y'"},
      {"1 drag 1 1\n", "test.input:1: drag takes at least 2 points (pairs of numbers)"},
      {"2\n", "test.input:1: missing action after '2'"},
      {"1 quit now\n", "test.input:1: quit takes nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ScriptInputSource s(c.text, "test.input");
      // Reached only if the constructor did not throw. ADD_FAILURE does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // rfind from position 0 can match only at the start, so the message may go on after the
      // expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(ScriptInput, NumbersAreStrictAndMessagesQuoteAShortPrintableExcerpt) {
  const std::string huge(1000, '7');
  // strtod would take nan, inf and 0x10, so plain use of it would let these cases through. 1e308
  // is a finite double but far over the limit of 1000000 seconds, and 1e39 is beyond the largest
  // float, about 3.4e38. The last two cases must parse.
  struct Case {
    std::string text;
    std::string message;  // empty: accepted
  } cases[] = {
      {"nans tap 1 1\n", "s:1: bad time 'nans' (seconds from 0 to 1000000)"},
      {"infs tap 1 1\n", "s:1: bad time 'infs'"},
      {"1e308s tap 1 1\n", "s:1: bad time '1e308s'"},
      {"0x10s tap 1 1\n", "s:1: bad time '0x10s'"},
      {"99999999999999999999 tap 1 1\n", "s:1: bad frame '99999999999999999999'"},
      {"1 tap nan 1\n", "s:1: bad coordinate 'nan'"},
      {"1 move 1 1 2 -inf\n", "s:1: bad coordinate '-inf'"},
      {"1 tap 1 1e39\n", "s:1: bad coordinate '1e39'"},
      {"1 tap 1 " + huge + "\n", "s:1: bad coordinate '777777777777777777777777...'"},
      {"1 \x1b[2Jfly 1 1\n", "s:1: unknown action '\\x1b[2Jfly'"},
      {"1 tap 1 1 # " + std::string(70000, 'x') + "\n", "s:1: line longer than 65536 bytes"},
      {"1 tap 1 " + std::string(5 << 20, '7') + "\n", "s:1: line longer than 65536 bytes"},
      {"\xEF\xBB\xBF" "1 tap 1 1\n", ""},
      {"1.5s tap 50% 50%\r\n2 quit\r\n", ""},
  };
  for (const auto& c : cases) {
    // Some of the texts run to thousands or millions of characters, too long for a trace.
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      ScriptInputSource source(c.text, "s");
      EXPECT_EQ(c.message, "") << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      // An empty expected text is a prefix of every message, so without this check a throw in a
      // case that should be accepted would pass.
      EXPECT_FALSE(c.message.empty()) << e.what();
      // Bounds the whole message, even when the script line is 5 MiB long.
      EXPECT_LT(std::string(e.what()).size(), 120u);
    }
  }
}

// The limits are 0 and the full screen size, not the size minus one. The release at (120, 80) lies
// inside and comes through unchanged.
TEST(ScriptInput, PointsOffTheScreenAreHeldAtItsEdge) {
  ScriptRun r("1 press 1e30% -5\n2 move -1e30 150%\n3 release 120 80\n");
  r.engine.RunFrames(3);
  const Vector2 at = Input::screenSize();
  ASSERT_EQ(r.probe->frames.size(), 3u);
  EXPECT_EQ(r.probe->frames[0].position, Vector2(at.x, 0));
  EXPECT_EQ(r.probe->frames[1].position, Vector2(0, at.y));
  EXPECT_EQ(r.probe->frames[2].position, Vector2(120, 80));
}

TEST(ScriptInput, OnlyBoundedRegularFilesAreRead) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("pathpaw-script-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto big = dir / "big.input";
  { std::ofstream(big) << "1 quit\n"; }
  // One byte over the limit. The stream above is a temporary and has closed the file by now.
  std::filesystem::resize_file(big, ScriptInputSource::MaxFileBytes + 1);  // sparse: nothing is written
  // The first two are refused for their kind, the third for its size. /dev/zero has no end, so a
  // reader that waited for one would never return.
  struct Case {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {dir, "input script " + dir.string() + " is not a regular file"},
      {"/dev/zero", "input script /dev/zero is not a regular file"},
      {big, "input script " + big.string() + " is larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    try {
      ScriptInputSource::FromFile(c.file);
      ADD_FAILURE() << c.file << " accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(ScriptInput, MissingFileIsAClearError) {
  EXPECT_THROW(
      {
        try {
          ScriptInputSource::FromFile("/nonexistent/pathpaw.input");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "cannot read input script /nonexistent/pathpaw.input");
          // Thrown again so that EXPECT_THROW sees the type; swallowed here, the test would fail
          // for lack of an exception.
          throw;
        }
      },
      std::runtime_error);
}

TEST(InputState, MultiTouchOffReportsOneTouch) {
  Engine e;
  // The source is null, so the touches are handed in by the Apply calls below.
  auto& input = e.AddSystem<InputSystem>(std::unique_ptr<InputSource>());
  using T = InputEvent::Type;
  e.RunFrame();
  input.Apply({{T::TouchDown, {10, 10}, 7}, {T::TouchDown, {50, 60}, 9}});
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Hides the second finger without forgetting it: finger 9 is reported again once multi-touch is
  // back on.
  Input::SetMultiTouchEnabled(false);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // beyond the count: a zero touch
  e.RunFrame();
  input.Apply({{T::TouchMove, {12, 15}, 7}});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // From (10, 10) to (12, 15).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, 5));
  // Comes in the same frame as the move, so the finger's phase changes from Moved to Ended.
  input.Apply({{T::TouchUp, {12, 15}, 7}, {T::TouchUp, {0, 0}, 42}});  // an unknown finger is ignored
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch can be read for the rest of its frame and is dropped when the next one runs.
  e.RunFrame();
  Input::SetMultiTouchEnabled(true);
  EXPECT_EQ(Input::touchCount(), 1);  // the ended finger is gone, 9 rests
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputState, WindowPointsMapToRenderPixelsFromTheBottom) {
  // Window size first, then render size. Window y grows downward and pixel y upward, so (270, 960)
  // gives x = 270 * 2 = 540 and y = 1920 - 960 * 2 = 0.
  Input::SetPointerSpace({540, 960}, {1080, 1920});
  EXPECT_EQ(Input::WindowPointToPixel(0, 0), Vector2(0, 1920));
  EXPECT_EQ(Input::WindowPointToPixel(270, 960), Vector2(540, 0));
  Input::SetPointerSpace({540, 960}, {540, 960});
  EXPECT_FALSE(Input::GetMouseButton(0));  // no input system: nothing pressed
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeName(KeyCodeFromName("F11")), "F11");
  EXPECT_EQ(KeyCodeName(KeyCodeFromName("Q")), "Q");
  // An unknown name gives None, not an exception.
  EXPECT_EQ(KeyCodeFromName("F13"), KeyCode::None);
}
