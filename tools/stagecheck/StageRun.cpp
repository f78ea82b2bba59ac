/*
 * Boots the whole game inside this process for one attempt and watches it frame by frame from
 * outside. RunStage points the data folder variable at the run's own folder, clears what an
 * earlier run left, builds the engine, puts stage and skin into the record, boots and then loops
 * up to FrameLimit. The record, the screen, the log and the environment variable belong to the
 * process, so runs may follow one another but must not overlap.
 */
#include "tools/stagecheck/StageRun.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <optional>
#include <algorithm>
#include <sstream>

#include "app/GameHost.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/GameDataManager.h"
#include "game/data/LocalCacheManager.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"
#include "game/play/Stage.h"
#include "game/shell/InitializeAppSettings.h"

namespace {
// A data folder of the run's own, so that no saved record leaks in or out.
class TempDataFolder {
 public:
  // Given a folder, it is used and kept; else a fresh one is made and removed.
  explicit TempDataFolder(const std::filesystem::path& given) : keep_(!given.empty()) {
    // The process id keeps processes apart, the counter the runs within one.
    static std::atomic<int> counter{0};
    path_ = keep_ ? given
                  : std::filesystem::temp_directory_path() /
                        ("pathpaw-stagecheck-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    if (!keep_) std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    // Copied into a string, because setenv may invalidate the pointer getenv returned. The
    // optional tells a variable that was unset from one that was empty.
    if (const char* old = std::getenv("PATHPAW_DATA_DIR")) previous_ = old;
    setenv("PATHPAW_DATA_DIR", path_.c_str(), 1);
  }
  ~TempDataFolder() {
    if (previous_)
      setenv("PATHPAW_DATA_DIR", previous_->c_str(), 1);
    else
      unsetenv("PATHPAW_DATA_DIR");
    // The error code overload is used because a destructor must not throw when the removal fails.
    std::error_code ec;
    if (!keep_) std::filesystem::remove_all(path_, ec);
  }

 private:
  bool keep_;
  std::filesystem::path path_;
  std::optional<std::string> previous_;
};

// Clearing the log after copying keeps the next call from adding the same lines again.
void CollectErrors(StageRunResult& result) {
  for (const LogEntry& e : Log::Recent())
    if (e.level == LogLevel::Error) result.errors.push_back(e.text);
  Log::Clear();
}
}  // namespace

long long FrameLimit(const StageRunOptions& options) {
  const long long limit = options.maxFrames > 0 ? options.maxFrames : ScriptQuitFrame(options.script);
  return limit > 0 ? limit : 3600;
}

// Comments are cut off first, and the last matching line wins. "1590 quit" gives 1590; a time
// ending in "s" is passed over, so a script with only "20s quit" gives 0 and FrameLimit falls back
// to 3600.
long long ScriptQuitFrame(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  long long quit = 0;
  while (std::getline(in, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string when, action;
    if (!(words >> when >> action) || action != "quit") continue;
    if (!when.empty() && when.back() != 's') quit = std::atoll(when.c_str());
  }
  return quit;
}

StageRunResult RunStage(const StageRunOptions& options) {
  StageRunResult result;
  // Declared before the engine and so destroyed after it: the folder and the variable last until
  // the engine has shut down.
  TempDataFolder data(options.dataDir);
  // Process-wide state another run may have left behind: the record and
  // the storage caches, as a new process would find them.
  GameDataManager::Unload();
  VeltaStorageManager::Reset();
  LocalCacheManager::Clear();
  PlayerPrefs::Reload();
  Screen::Reset();
  Log::Clear();

  std::unique_ptr<ScriptInputSource> input;
  try {
    // Parsed before the engine is built, so a bad script returns early with a failure text and
    // booted still false.
    input = std::make_unique<ScriptInputSource>(options.script, options.scriptOrigin);
  } catch (const std::exception& e) {
    result.failure = e.what();
    return result;
  }

  EngineOptions eo;
  eo.contentRoot = options.contentRoot;
  Engine engine(std::move(eo));
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  RegisterAllModules();
  RegisterRenderAssetTypes(engine.assets());
  engine.AddSystem<InputSystem>(std::move(input));
  engine.AddSystem<PhysicsWorld>();
  RegisterUIComponents();
  RegisterAnimComponents();
  RenderSystem* render = nullptr;
  if (!options.screenshots.empty()) {
    WindowOptions wo;
    wo.headless = true;
    wo.width = options.width;
    wo.height = options.height;
    render = &engine.AddSystem<RenderSystem>(wo);
  }
  // Without a window the screen is whatever size the run says.
  if (!render) {
    Screen::SetNativeSize(options.width, options.height, 0.0f);
    const Vector2 size(static_cast<float>(options.width), static_cast<float>(options.height));
    Input::SetPointerSpace(size, size);
  }
  InitializeAppSettings::Install(engine);

  GameData& record = GameDataManager::GameData();
  // Has to be in the record before Boot, so that the game starts with this stage and skin.
  record.stage = options.stage;
  if (options.skinId != record.skinId) {
    record.AddSkin(options.skinId);
    record.ChangeSkin(options.skinId);
  }

  try {
    engine.Boot();
  } catch (const std::exception& e) {
    result.failure = std::string("boot: ") + e.what();
    CollectErrors(result);
    return result;
  }
  result.booted = true;

  const long long limit = FrameLimit(options);
  // Sorted by frame, so the last key is the last picture due. If a frame is listed twice, the
  // first file is kept.
  std::map<long long, std::filesystem::path> shots(options.screenshots.begin(), options.screenshots.end());

  GameState last = GameState::None;
  float bestProgress = -1e9f;
  long long bestFrame = 0;
  for (long long frame = 1; frame <= limit && !engine.quitRequested(); ++frame) {
    if (render) {
      // Asked for before RunFrame, so that the picture shows this very frame.
      auto it = shots.find(frame);
      if (it != shots.end()) render->RequestScreenshot(it->second);
    }
    engine.RunFrame();
    result.frames = frame;
    GameManager* gm = GameManager::ExistsInstance() ? GameManager::Instance() : nullptr;
    // Such a frame counts towards the limit but skips the goal and stall checks below.
    if (!gm) continue;
    if (options.observe) options.observe(frame, *gm);
    const GameState state = gm->gameState();
    // Only changes of state count, so a respawn that lasts 40 frames is one fall.
    if (state != last) {
      if (state == GameState::Respawn) ++result.falls;
      if (state == GameState::Goal && !result.goal) {
        result.goal = true;
        result.goalFrame = frame;
      }
      last = state;
    }
    if (Stage* s = gm->stage()) {
      result.stageName = s->gameObject()->name();
      if (Cat* c = gm->cat()) {
        const Vector3 start = s->CarStartPosition(), goal = s->GoalPosition();
        const Vector3 d = goal - start;
        const float len2 = d.x * d.x + d.y * d.y;
        // Projects the front onto the line from start to goal. With the goal 100 units to the
        // right and the front at (50, 3) from the start, progress is 5000 / 10000 = 0.5. The test
        // avoids dividing by zero when both points coincide.
        if (len2 > 0.0f) {
          const Vector3 p = c->FrontPosition() - start;
          result.furthestProgress = std::max(result.furthestProgress, (d.x * p.x + d.y * p.y) / len2);
        }
        result.strokes = c->DrawMoveCount();
        // A stopped vehicle outside the goal: the attempt has failed.
        if (c->IsGoaled() && state != GameState::Goal) result.failed = true;
      }
    }
    if (frame % 512 == 0) CollectErrors(result);
    // Gains up to half a percent do not restart the stall count, though slow ones add up until
    // they pass it.
    if (result.furthestProgress > bestProgress + 0.005f) {
      bestProgress = result.furthestProgress;
      bestFrame = frame;
    }
    // With stallFrames 600, stallAfter 900 and the last gain at frame 700, the run ends at frame
    // 1501. Runs with screenshots are exempt.
    if (options.stallFrames > 0 && shots.empty() &&
        frame - std::max(bestFrame, options.stallAfter) > options.stallFrames)
      break;
    // Screenshots after the goal still need their frames.
    if ((result.goal || result.failed) && options.stopAtGoal && (shots.empty() || shots.rbegin()->first < frame))
      break;
  }
  CollectErrors(result);
  // Drops the record while its data folder still exists, so the next run cannot pick it up.
  GameDataManager::Unload();
  return result;
}
