#include "game/play/GameFlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/play/DebugOption.h"
#include "game/play/GameManager.h"

void RegisterGameFlowComponents() {
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<DebugOptionManager>("DebugOptionManager");
  ComponentRegistry::Register<DebugOptionButton>("DebugOptionButton");
}
