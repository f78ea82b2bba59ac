/*
 * Enters the four shell managers in the component registry, each under its class name, which
 * SingletonBehaviour reads back when it logs a missing instance.
 */
#include "game/shell/ShellModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/FadeManager.h"
#include "game/shell/TouchEffectManager.h"
#include "game/shell/TransitionManager.h"

void RegisterShellComponents() {
  ComponentRegistry::Register<TransitionManager>("TransitionManager");
  ComponentRegistry::Register<BackButtonManager>("BackButtonManager");
  ComponentRegistry::Register<FadeManager>("FadeManager");
  ComponentRegistry::Register<TouchEffectManager>("TouchEffectManager");
}
