#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/input/InputSystem.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"
#include "game/shell/DialogManager.h"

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
    auto src = std::make_unique<QueuedInputSource>();
    input = src.get();
    host->engine().GetSystem<InputSystem>()->SetSource(std::move(src));
    if (beforeBoot) beforeBoot();
    host->Boot();
    ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title; }, 10));
  }
  static void ForgetProcessState() { GameHost::ForgetProcessState(); }
  // A data folder with nothing saved, and a new process: a save never
  // lowers the stored stage, so cases that start lower begin from here.
  void EraseSavedData() {
    ForgetProcessState();
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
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
  void Push(std::vector<InputEvent> frame) { input->Push(std::move(frame)); }
  static InputEvent Ev(InputEvent::Type t, float x, float y) { return QueuedInputSource::Pointer(t, {x, y}); }
  // Queues a key's press and release on the next two frames.
  void PressKey(KeyCode key) { input->PressKey(key); }
  void Tap(float x, float y) {
    input->Tap({x, y});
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
  QueuedInputSource* input = nullptr;
};
