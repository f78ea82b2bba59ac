#include "game/shell/InitializeAppSettings.h"

#include <memory>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void InitializeAppSettings::Install(Engine& engine) { engine.AddStartupHook(&InitializeAppSettings::Initialize); }

void InitializeAppSettings::Initialize() {
  std::shared_ptr<TemplateAsset> source = Engine::Current().assets().Load<TemplateAsset>(TemplateAddress);
  if (source && source->root()) {
    GameObject* persistent = Instantiate(source->root());
    // The copy owns its own objects; the template itself is no longer needed.
    source.reset();
    Object::DontDestroyOnLoad(persistent);
  } else {
    // The catalog has logged why; the app runs on without app-wide managers.
    Log::Error(std::string("InitializeAppSettings: no persistent object, template '") + TemplateAddress +
               "' did not load");
  }
  Time::SetTargetFrameRate(TargetFrameRate);
  // One finger at a time: the game reads a single pointer.
  Input::SetMultiTouchEnabled(false);
}
