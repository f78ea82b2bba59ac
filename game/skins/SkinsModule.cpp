#include "game/skins/SkinsModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinProgress.h"

void RegisterSkinsComponents() {
  ComponentRegistry::Register<SkinProgress>("SkinProgress");
  ComponentRegistry::Register<PageScrollView>("PageScrollView");
}
