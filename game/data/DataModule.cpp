/*
 * Registers four component types under string literals that match their class names; renaming a
 * class does not change its literal, so the two are kept equal by hand.
 */
#include "game/data/DataModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/AssetArchiveLoader.h"
#include "game/data/AssetArchiveManager.h"
#include "game/data/SaveFailureNote.h"
#include "game/data/SpreadsheetDataManager.h"

void RegisterDataComponents() {
  ComponentRegistry::Register<SpreadsheetDataManager>("SpreadsheetDataManager");
  ComponentRegistry::Register<AssetArchiveManager>("AssetArchiveManager");
  ComponentRegistry::Register<AssetArchiveLoader>("AssetArchiveLoader");
  ComponentRegistry::Register<SaveFailureNote>("SaveFailureNote");
}
