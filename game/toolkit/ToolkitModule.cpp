#include "game/toolkit/ToolkitModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/toolkit/CanvasFitter.h"
#include "game/toolkit/SafeArea.h"

void RegisterToolkitComponents() {
  ComponentRegistry::Register<SafeArea>("SafeArea");
  ComponentRegistry::Register<CanvasFitter>("CanvasFitter");
}
