/*
 * Makes the service components known to the component registry, each under a string equal to its
 * class name. The registry is filled only when RegisterServicesComponents is called, not by
 * including this module.
 */
#include "game/services/ServicesModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsInit.h"
#include "game/services/AttributionManager.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/services/ResultShareButton.h"
#include "game/services/ScreenShotManager.h"
#include "game/services/ShareManager.h"
#include "game/services/TimeValidator.h"

void RegisterServicesComponents() {
  // A new service component needs its own line here to be registered with the others.
  ComponentRegistry::Register<AdManager>("AdManager");
  ComponentRegistry::Register<AnalyticsInit>("AnalyticsInit");
  ComponentRegistry::Register<AttributionManager>("AttributionManager");
  ComponentRegistry::Register<TimeValidator>("TimeValidator");
  ComponentRegistry::Register<ResolutionAdjustment>("ResolutionAdjustment");
  ComponentRegistry::Register<ScreenShotManager>("ScreenShotManager");
  ComponentRegistry::Register<ShareManager>("ShareManager");
  ComponentRegistry::Register<ResultShareButton>("ResultShareButton");
}
