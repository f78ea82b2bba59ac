#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/GameDataManager.h"
#include "game/data/LocalCacheManager.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/GameManager.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/shell/DialogManager.h"

// Events queued by a test, one frame's worth per Poll.
class QueuedInput : public InputSource {
 public:
  std::deque<std::vector<InputEvent>> frames;
  void Poll(const InputPollTime&, std::vector<InputEvent>& out) override {
    if (frames.empty()) return;
    for (auto& e : frames.front()) out.push_back(e);
    frames.pop_front();
  }
};

// The whole game, headless, on the real content, with its own data folder.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-game-XXXXXX").string();
    dataDir = mkdtemp(tmpl.data());
    setenv("PATHPAW_DATA_DIR", dataDir.c_str(), 1);
    ForgetProcessState();
  }
  ~GameFixture() override {
    host.reset();
    ForgetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Starts the game (a new process as far as the record goes) and waits for the title.
  void Launch() {
    host.reset();
    ForgetProcessState();
    GameHostOptions o;
    o.headless = true;
    host = std::make_unique<GameHost>(o);
    auto src = std::make_unique<QueuedInput>();
    input = src.get();
    host->engine().GetSystem<InputSystem>()->SetSource(std::move(src));
    if (beforeBoot) beforeBoot();
    host->Boot();
    ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title; }, 10));
  }
  // What a new process would not remember: the record, the storage caches
  // and the render scale applied in this run.
  static void ForgetProcessState() {
    GameDataManager::Unload();
    ResolutionAdjustment::isLoadedRate = false;
    VeltaStorageManager::Reset();
    LocalCacheManager::Clear();
    PlayerPrefs::Reload();
    DialogManager::ResetAll();
  }
  GameManager* gm() const { return FindObjectOfType<GameManager>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->RunFrame();
  }
  // Runs frames until cond holds; false after max frames.
  template <class F>
  bool WaitFor(F cond, int max) {
    for (int i = 0; i < max; ++i) {
      if (cond()) return true;
      host->RunFrame();
    }
    return cond();
  }
  void Push(std::vector<InputEvent> frame) { input->frames.push_back(std::move(frame)); }
  static InputEvent Ev(InputEvent::Type t, float x, float y) {
    InputEvent e;
    e.type = t;
    e.position = {x, y};
    return e;
  }
  // Queues a key's press and release on the next two frames.
  void PressKey(KeyCode key) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = key;
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    Push({down});
    Push({up});
  }
  void Tap(float x, float y) {
    Push({Ev(InputEvent::Type::PointerMove, x, y), Ev(InputEvent::Type::PointerDown, x, y)});
    Push({Ev(InputEvent::Type::PointerUp, x, y)});
    Frames(2);
  }
  // Starts play with a tap in the middle of the screen.
  void StartPlay() {
    ASSERT_NE(gm()->stage(), nullptr);
    ASSERT_NE(gm()->cat(), nullptr);
    Tap(270, 480);
    ASSERT_EQ(gm()->gameState(), GameState::InGame);
  }

  std::filesystem::path dataDir;
  // Runs once the host exists and before it boots (to install a test service).
  std::function<void()> beforeBoot;
  std::unique_ptr<GameHost> host;
  QueuedInput* input = nullptr;
};
