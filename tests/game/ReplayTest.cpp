/*
 * Records a scripted attempt to a replay file, plays it back and checks that the game repeats
 * itself frame by frame. Record wraps the script in a recorder and hands it a state hash after
 * each frame, and Play runs the file until the host reports a mismatch. The other tests feed
 * hand-written text to the parser to pin its error messages, and run the command-line entry point
 * to show that a replay leaves the player's folder untouched. Both helpers build their own host,
 * because the fixture's Launch would install a queued input source.
 */
#include <fstream>
#include <map>
#include <regex>

#include "app/Replay.h"
#include "app/Run.h"
#include "engine/input/ScriptInputSource.h"
#include "tests/game/GameFixture.h"

namespace {
// Start, then a stroke up and to the right while driving.
const char* kAttempt =
    "20 tap 270 480\n"
    "80 drag 200 400 230 430 260 460 290 480 320 490 350 495 380 495 410 490\n";

class ReplayTest : public GameFixture {
 protected:
  // Records kAttempt from a record at the given stage.
  std::filesystem::path Record(int frames, int stage = 1) {
    auto file = dataDir / "attempt.replay";
    GameHostOptions o;
    o.headless = true;
    host = std::make_unique<GameHost>(o);
    // Set before the recorder is built, since the replay's start line is taken from this record.
    GameDataManager::GameData().stage = stage;
    auto rec = std::make_unique<ReplayRecorder>(std::make_unique<ScriptInputSource>(kAttempt), file,
                                                ReplayStart::FromRecord(GameDataManager::GameData()));
    // The input system owns the recorder after the move, so this pointer is good only until the
    // host is reset.
    ReplayRecorder* r = rec.get();
    host->engine().GetSystem<InputSystem>()->SetSource(std::move(rec));
    host->Boot();
    for (int i = 0; i < frames; ++i) {
      host->RunFrame();
      r->AfterFrame(Time::frameCount(), Replay::StateHash(host->engine()));
    }
    // Destroys the host and the recorder with it before a caller opens the file, and the next line
    // lets playback start without the recorded attempt's state in memory.
    host.reset();
    ForgetProcessState();
    return file;
  }
  // Frames played before the first mismatch (all when none), and its message.
  std::pair<int, std::string> Play(const std::filesystem::path& file, int frames) {
    GameHostOptions o;
    o.headless = true;
    o.inputScript = file.string();
    host = std::make_unique<GameHost>(o);
    host->Boot();
    for (int i = 0; i < frames; ++i)
      if (!host->RunFrame()) return {i + 1, host->error()};
    return {frames, ""};
  }
};

TEST_F(ReplayTest, ReplayReproducesTheAttemptAndReportsTheFirstDriftingFrame) {
  auto file = Record(360);
  const ReplayFile loaded = ReplayFile::Load(file);
  ASSERT_TRUE(loaded.isReplay());
  // A checkpoint falls on every 60th frame, so 360 frames give six, from 60 to 360.
  ASSERT_EQ(loaded.checkpoints().size(), 6u);
  EXPECT_NE(loaded.checkpoints().at(300), 0u) << "the vehicle's state is hashed";

  auto [played, error] = Play(file, 360);
  EXPECT_EQ(played, 360);
  EXPECT_EQ(error, "");

  // Tamper with the checkpoint at frame 180: playback must stop exactly there.
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The new value also has 16 hex digits, so the file still parses and the fault shows only when
  // frame 180 is compared.
  text = std::regex_replace(text, std::regex("180 hash [0-9a-f]+"), "180 hash 0123456789abcdef");
  std::ofstream(file, std::ios::trunc) << text;
  // Play leaves its host alive, so it is dropped here before a second one is made on the same
  // file.
  host.reset();
  ForgetProcessState();
  auto [stopped, message] = Play(file, 360);
  EXPECT_EQ(stopped, 180);
  // Only the start is compared, because the hash after "now" depends on the run.
  EXPECT_EQ(message.rfind("replay drifted at frame 180: recorded 0123456789abcdef, now ", 0), 0u) << message;
}

TEST_F(ReplayTest, OtherVersionsAndBadCheckpointsAreClearErrors) {
  auto file = dataDir / "bad.replay";
  std::ofstream(file) << "pathpaw-replay 99\n1 tap 1 1\n";
  EXPECT_THROW(
      {
        try {
          ReplayFile::Load(file);
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("replay version 99 is not 2"), std::string::npos);
          // Thrown again so that EXPECT_THROW sees it. The inner catch is there only to read the
          // message.
          throw;
        }
      },
      std::runtime_error);
  std::ofstream(file, std::ios::trunc) << "pathpaw-replay 2\nstart stage 1 skin 1 owned 1\n60 hash zz\n";
  EXPECT_THROW(ReplayFile::Load(file), std::runtime_error);
}
TEST_F(ReplayTest, HeadersStartLinesAndCheckpointsAreStrict) {
  // Two valid lines, so a line added after it is reported as r:3 and a second one as r:4.
  const std::string head = "pathpaw-replay 2\nstart stage 3 skin 2 owned 1 2\n";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"pathpaw-replay 2 extra junk\n", "r:1: the first line is 'pathpaw-replay 2' and nothing else"},
      {"pathpaw-replay 1\n1 tap 1 1\n", "r:1: replay version 1 is not 2 (version 1 replays do not carry their starting record"},
      {"pathpaw-replay 2\n1 tap 1 1\n", "r:2: the second line is 'start stage N skin N owned N...', not '1 tap 1 1'"},
      {"pathpaw-replay 2\n", "r:2: the replay has no 'start stage N skin N owned N...' line"},
      {"pathpaw-replay 2\nstart stage 0 skin 1 owned 1\n", "r:2: the second line is"},
      {"pathpaw-replay 2\nstart stage 3 skin 2 owned 1\n", "r:2: the chosen skin 2 is not among the owned skins"},
      {"pathpaw-replay 2\nstart stage 3 skin 1 owned 1 x\n", "r:2: bad owned skin 'x'"},
      {head + "60 hash -1\n", "r:3: bad checkpoint '60 hash -1' (FRAME hash and 16 hex digits)"},
      {head + "60 hash 123456789012345678901\n", "r:3: bad checkpoint '60 hash 1234567890123456...'"},
      {head + "60 hash 0123456789abcdef extra\n", "r:3: bad checkpoint"},
      {head + "60abc hash 0123456789abcdef\n", "r:3: bad checkpoint"},
      {head + "60 hash 0123456789abcdef\n60 hash 0123456789abcdef\n", "r:4: a second checkpoint for frame 60"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReplayFile::Parse(c.text, "r");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // Compares the beginning of the message, so a case may give just the part that matters to
      // it.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }

  // Accepted: a byte-order mark, and a recording cut off in the middle of a
  // number, whose last line is left out instead of played as another stroke.
  Log::Clear();
  const ReplayFile r = ReplayFile::Parse("\xEF\xBB\xBF" + head + "20 press 10 10\n60 hash 0123456789ABCDEF\n61 move 12", "r");
  EXPECT_TRUE(r.isReplay());
  EXPECT_EQ(r.start().stage, 3);
  EXPECT_EQ(r.start().skinId, 2);
  EXPECT_EQ(r.start().owned, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.checkpoints().at(60), 0x0123456789abcdefull);
  EXPECT_EQ(r.script(), "\n\n20 press 10 10\n\n");
  EXPECT_TRUE(Log::Contains("r:5: no line end; the recording was cut off here, so the line is left out"));
}

TEST_F(ReplayTest, AReplayPlaysFromItsOwnRecordAndLeavesThePlayersSaveAlone) {
  auto file = Record(300, 2);
  const auto replay = dataDir / "stage2.replay";
  // Moved under a name of its own, outside the player folder that is compared below.
  std::filesystem::rename(file, replay);
  // The player's folder: a record at stage 1 (a new one), saved.
  const auto player = dataDir / "player";
  setenv("PATHPAW_DATA_DIR", player.c_str(), 1);
  ForgetProcessState();
  // Called for its effect: it brings up the record that the next line saves.
  GameDataManager::GameData();
  GameDataManager::SaveGameData();
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(player)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      // Contents are keyed by path, so comparing two snapshots shows added, removed and changed
      // files alike.
      files[e.path().string()] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
  };
  const auto before = snapshot();
  // Two empty snapshots would be equal and prove nothing.
  ASSERT_FALSE(before.empty());

  std::string error;
  auto cmd = CommandLine::Parse({"--headless", "--frames", "300", "--input", replay.string()}, error);
  ASSERT_TRUE(cmd) << error;
  // Drops the player's record from memory, so the run below has to obtain its own.
  ForgetProcessState();
  testing::internal::CaptureStderr();
  const int status = RunGame(*cmd);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, ExitCode::Ok) << err;
  // RunGame must put the variable back, since it is shared by the whole process.
  EXPECT_EQ(std::string(std::getenv("PATHPAW_DATA_DIR")), player.string()) << "the scratch folder is undone";
  EXPECT_EQ(snapshot(), before) << "nothing in the player's folder changed, not even a log";
}
}  // namespace
