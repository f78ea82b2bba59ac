#include "app/GameHost.h"

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "game/shell/InitializeAppSettings.h"
#include "game/shell/ShellModule.h"

void RegisterAllModules() {
  RegisterRenderComponents();
  RegisterShellComponents();
}

GameHost::GameHost(const GameHostOptions& options) {
  EngineOptions eo;
  eo.contentRoot = options.contentRoot;
  if (!options.headless) eo.clock = std::make_unique<RealClock>();
  engine_ = std::make_unique<Engine>(std::move(eo));

  RegisterAllModules();
  RegisterRenderAssetTypes(engine_->assets());

  // Order is the frame's order: input first, rendering last.
  if (options.inputScript.empty())
    engine_->AddSystem<InputSystem>();
  else
    engine_->AddSystem<InputSystem>(ScriptInputSource::FromFile(options.inputScript));
  WindowOptions wo;
  wo.headless = options.headless;
  wo.width = options.width;
  wo.height = options.height;
  engine_->AddSystem<RenderSystem>(wo);

  InitializeAppSettings::Install(*engine_);
}

GameHost::~GameHost() = default;

void GameHost::RequestScreenshot(const std::filesystem::path& file) {
  if (auto* r = engine_->GetSystem<RenderSystem>()) r->RequestScreenshot(file);
}
