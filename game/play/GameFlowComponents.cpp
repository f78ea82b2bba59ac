/*
 * Registers four component types, each under its own class name as the key, so a renamed class
 * needs its string here kept in step with whatever looks it up.
 */
#include "game/play/GameFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/play/DebugOption.h"
#include "game/play/FirstStrokeHint.h"
#include "engine/ui/RectTransform.h"
#include "game/play/GameManager.h"

void RegisterGameFlowComponents() {
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<FirstStrokeHint>("FirstStrokeHint");
  ComponentRegistry::Register<DebugOptionManager>("DebugOptionManager");
  ComponentRegistry::Register<DebugOptionButton>("DebugOptionButton");
}
