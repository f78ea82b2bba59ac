#include "app/GameHost.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/PhysicsDebugView.h"
#include "app/Replay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavRecorder.h"
#include "engine/input/SdlInputSource.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SocialSdk.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIModule.h"
#include "game/audio/SoundModule.h"
#include "game/data/DataModule.h"
#include "game/data/GameDataManager.h"
#include "game/data/LocalCacheManager.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/DebugOption.h"
#include "game/play/GameFlowComponents.h"
#include "game/play/PlayComponents.h"
#include "game/services/NtpRequest.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/services/ServicesModule.h"
#include "game/services/TimeValidator.h"
#include "game/shell/DialogManager.h"
#include "game/shell/InitializeAppSettings.h"
#include "game/shell/ShellModule.h"
#include "game/skins/SkinsModule.h"
#include "game/toolkit/ToolkitModule.h"

void RegisterAllModules() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterToolkitComponents();
  RegisterShellComponents();
  RegisterDataComponents();
  RegisterServicesComponents();
  RegisterSkinsComponents();
  RegisterPlayComponents();
  RegisterGameFlowComponents();
  DebugOptionManager::AddLine("time check", TimeValidator::DebugLine);
  RegisterSoundComponents();
}

namespace {
namespace fs = std::filesystem;

// A settings file as JSON; none when it is absent. A file that is there but
// does not read is an error: running on would give an empty world.
std::optional<nlohmann::json> ReadSettings(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + " cannot be read");
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file.string() + " is damaged (not a JSON object)");
  return j;
}

// A missing content folder would otherwise run as a black window, and
// damaged settings as an empty world: refuse them before any system starts.
void CheckContentFolder(const fs::path& root, const std::vector<std::string>& scenes) {
  std::error_code ec;
  if (!fs::is_directory(root, ec))
    throw std::runtime_error("content folder " + root.string() +
                             " is missing (build the content target or set PATHPAW_CONTENT_DIR)");
  if (access(root.c_str(), R_OK | X_OK) != 0) throw std::runtime_error("content folder " + root.string() + " cannot be read");
  const fs::path build = root / "settings" / "build.json";
  if (!fs::exists(build, ec)) throw std::runtime_error(build.string() + " is missing");
  ReadSettings(build);
  if (scenes.empty()) throw std::runtime_error(build.string() + " lists no scenes");
  const fs::path first = root / "Scenes" / (scenes.front() + ".json");
  if (!fs::is_regular_file(first, ec) || access(first.c_str(), R_OK) != 0)
    throw std::runtime_error("first scene '" + scenes.front() + "' has no readable file " + first.string());
  const fs::path layers = root / "settings" / "layers.json";
  if (auto j = ReadSettings(layers)) {
    const auto it = j->find("layers");
    const bool names = it != j->end() && it->is_array() && it->size() <= 32 &&
                       std::all_of(it->begin(), it->end(), [](const nlohmann::json& n) { return n.is_string(); });
    if (!names) throw std::runtime_error(layers.string() + " is damaged (\"layers\" must list at most 32 names)");
  }
  ReadSettings(root / "settings" / "keys.json");
}

// The master data is enciphered with the record's key: a key that does not
// read it (PATHPAW_CIPHER_KEY wrong, keys.json without one) would start a
// world with no stages.
void CheckCipherKey() {
  try {
    SpreadsheetDataManager::LoadData("DownloadDate");
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the cipher key does not read the master data (check PATHPAW_CIPHER_KEY "
                                         "and settings/keys.json): ") + e.what());
  }
}
}  // namespace

GameHost::GameHost(const GameHostOptions& options) {
  EngineOptions eo;
  eo.contentRoot = options.contentRoot;
  // Recorded and replayed attempts run frame-locked at 1/60 s, so a replay
  // repeats its recording exactly, in a window as well as headless.
  if (!options.headless && !options.frameLocked && options.recordFile.empty() && options.inputScript.empty())
    eo.clock = std::make_unique<RealClock>();
  engine_ = std::make_unique<Engine>(std::move(eo));
  CheckContentFolder(engine_->contentRoot(), engine_->buildScenes());
  CheckCipherKey();

  // Before the modules, which would otherwise add a silent one: headless
  // runs mix on the frame clock, so every run hears the same thing.
  AudioOptions ao;
  if (options.headless) ao.mode = AudioOutputMode::Pumped;
  RegisterAudioComponents(ao);
  if (!options.audioOut.empty())
    audioOut_ = std::make_unique<WavRecorder>(engine_->GetSystem<AudioSystem>()->mixer(), options.audioOut);
  RegisterAllModules();
  RegisterRenderAssetTypes(engine_->assets());

  // Systems run in the order added: input first, rendering last.
  if (!options.inputScript.empty()) {
    replay_ = std::make_unique<ReplayFile>(ReplayFile::Load(options.inputScript));
    engine_->AddSystem<InputSystem>(std::make_unique<ScriptInputSource>(replay_->script(), options.inputScript));
    // A replay plays from the record it was recorded from, whatever the
    // data folder holds (read afresh from the folder, then overridden).
    if (replay_->isReplay()) {
      GameDataManager::Unload();
      replay_->start().ApplyTo(GameDataManager::GameData());
    }
  } else if (!options.recordFile.empty()) {
    auto recorder = std::make_unique<ReplayRecorder>(std::make_unique<SdlInputSource>(), options.recordFile,
                                                     ReplayStart::FromRecord(GameDataManager::GameData()));
    recorder_ = recorder.get();
    engine_->AddSystem<InputSystem>(std::move(recorder));
  } else {
    engine_->AddSystem<InputSystem>();
  }
  auto& physics = engine_->AddSystem<PhysicsWorld>();
  RegisterUIComponents();    // adds the UI system
  RegisterAnimComponents();  // adds the animation system
  WindowOptions wo;
  wo.headless = options.headless;
  wo.width = options.width;
  wo.height = options.height;
  auto& render = engine_->AddSystem<RenderSystem>(wo);
  engine_->AddSystem<PhysicsDebugView>(physics, render);

  // The desktop ad network, installed before the persistent managers start
  // so that the ad manager finds it; the persistent object draws it.
  HouseAdNetwork::Options ads;
  ads.failNext = HouseAdNetwork::FailureSetting();
  AdNetwork::Install(std::make_unique<HouseAdNetwork>(std::move(ads)));
  // The measurement SDKs write what they would send to the data folder,
  // unless the analytics setting is off.
  const bool measuring = Analytics::EnabledSetting();
  Analytics::SetEnabled(measuring);
  Analytics::Install(std::make_unique<JsonLinesAnalyticsSdk>(std::filesystem::path{}, JsonLinesAnalyticsSdk::AnswerSetting()));
  SocialSdk::Install(std::make_unique<JsonLinesSocialSdk>(std::filesystem::path{}, measuring));
  AttributionSdk::Install(std::make_unique<JsonLinesAttributionSdk>(std::filesystem::path{}, measuring));
  InitializeAppSettings::Install(*engine_);
}

GameHost::~GameHost() {
  audioOut_.reset();  // leaves the mixer before it goes
  engine_.reset();
  AdNetwork::Install(nullptr);
  Analytics::Install(nullptr);
  SocialSdk::Install(nullptr);
  AttributionSdk::Install(nullptr);
}

void GameHost::Boot() {
  engine_->Boot();
  const std::string& first = engine_->buildScenes().front();
  if (!engine_->activeScene() || engine_->activeScene()->name() != first)
    throw std::runtime_error("first scene '" + first + "' did not load");
}

bool GameHost::RunFrame() {
  engine_->RunFrame();
  if (!recorder_ && !replay_) return true;
  const long long frame = Time::frameCount();
  const uint64_t hash = Replay::StateHash(*engine_);
  if (recorder_) {
    recorder_->AfterFrame(frame, hash);
    // Playing on would record nothing the player asked for.
    if (!recorder_->writeError().empty()) {
      error_ = recorder_->writeError();
      drifted_ = false;
      return false;
    }
  }
  if (replay_) {
    error_ = replay_->Check(frame, hash);
    drifted_ = !error_.empty();
    if (drifted_) return false;
  }
  return true;
}

void GameHost::RequestScreenshot(const std::filesystem::path& file) {
  if (auto* r = engine_->GetSystem<RenderSystem>()) r->RequestScreenshot(file);
}

bool GameHost::FinishAudioOut(std::string& error) { return !audioOut_ || audioOut_->Finish(error); }

void GameHost::ForgetProcessState() {
  GameDataManager::Unload();
  ResolutionAdjustment::isLoadedRate = false;
  NtpRequest::ForgetKissOfDeath();
  VeltaStorageManager::Reset();
  LocalCacheManager::Clear();
  PlayerPrefs::Reload();
  DialogManager::ResetAll();
}
