#include "game/shell/ShellModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/shell/TransitionManager.h"

void RegisterShellComponents() { ComponentRegistry::Register<TransitionManager>("TransitionManager"); }
