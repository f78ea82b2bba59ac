/*
 * Ties each component class to a text name in the ComponentRegistry. The names are separate
 * literals, so renaming a class does not change its registered name; content that uses the name
 * depends on that spelling.
 */
#include "game/skins/SkinsModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/skins/PageIndicator.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinListDialogManager.h"
#include "game/skins/SkinNode.h"
#include "game/skins/SkinPreview.h"
#include "game/skins/SkinProgress.h"

void RegisterSkinsComponents() {
  ComponentRegistry::Register<SkinProgress>("SkinProgress");
  ComponentRegistry::Register<PageScrollView>("PageScrollView");
  ComponentRegistry::Register<PageIndicator>("PageIndicator");
  ComponentRegistry::Register<SkinNode>("SkinNode");
  ComponentRegistry::Register<SkinPreview>("SkinPreview");
  ComponentRegistry::Register<SkinListDialogManager>("SkinListDialogManager");
}
