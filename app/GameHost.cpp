#include "app/GameHost.h"

#include "engine/anim/AnimModule.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIModule.h"
#include "game/data/DataModule.h"
#include "game/play/GameFlowComponents.h"
#include "game/play/PlayComponents.h"
#include "game/services/ServicesModule.h"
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
}

GameHost::GameHost(const GameHostOptions& options) {
  EngineOptions eo;
  eo.contentRoot = options.contentRoot;
  if (!options.headless) eo.clock = std::make_unique<RealClock>();
  engine_ = std::make_unique<Engine>(std::move(eo));

  RegisterAllModules();
  RegisterRenderAssetTypes(engine_->assets());

  // Systems run in the order added: input first, rendering last.
  if (options.inputScript.empty())
    engine_->AddSystem<InputSystem>();
  else
    engine_->AddSystem<InputSystem>(ScriptInputSource::FromFile(options.inputScript));
  engine_->AddSystem<PhysicsWorld>();
  RegisterUIComponents();    // adds the UI system
  RegisterAnimComponents();  // adds the animation system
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
