#include <fstream>
#include <regex>

#include "app/Replay.h"
#include "engine/input/ScriptInputSource.h"
#include "tests/game/GameFixture.h"

namespace {
// Start, then a stroke up and to the right while driving.
const char* kAttempt =
    "20 tap 270 480\n"
    "80 drag 200 400 230 430 260 460 290 480 320 490 350 495 380 495 410 490\n";

class ReplayTest : public GameFixture {
 protected:
  std::filesystem::path Record(int frames) {
    auto file = dataDir / "attempt.replay";
    GameHostOptions o;
    o.headless = true;
    host = std::make_unique<GameHost>(o);
    auto rec = std::make_unique<ReplayRecorder>(std::make_unique<ScriptInputSource>(kAttempt), file);
    ReplayRecorder* r = rec.get();
    host->engine().GetSystem<InputSystem>()->SetSource(std::move(rec));
    host->Boot();
    for (int i = 0; i < frames; ++i) {
      host->RunFrame();
      r->AfterFrame(Time::frameCount(), Replay::StateHash(host->engine()));
    }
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
  ASSERT_EQ(loaded.checkpoints().size(), 6u);
  EXPECT_NE(loaded.checkpoints().at(300), 0u) << "the vehicle's state is hashed";

  auto [played, error] = Play(file, 360);
  EXPECT_EQ(played, 360);
  EXPECT_EQ(error, "");

  // Tamper with the checkpoint at frame 180: playback must stop exactly there.
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  text = std::regex_replace(text, std::regex("180 hash [0-9a-f]+"), "180 hash 0123456789abcdef");
  std::ofstream(file, std::ios::trunc) << text;
  host.reset();
  ForgetProcessState();
  auto [stopped, message] = Play(file, 360);
  EXPECT_EQ(stopped, 180);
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
          EXPECT_NE(std::string(e.what()).find("replay version 99 is not 1"), std::string::npos);
          throw;
        }
      },
      std::runtime_error);
  std::ofstream(file, std::ios::trunc) << "pathpaw-replay 1\n60 hash zz\n";
  EXPECT_THROW(ReplayFile::Load(file), std::runtime_error);
}
}  // namespace
