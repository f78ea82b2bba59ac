#include "game/services/ServicesModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdManager.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/services/TimeValidator.h"

void RegisterServicesComponents() {
  ComponentRegistry::Register<AdManager>("AdManager");
  ComponentRegistry::Register<TimeValidator>("TimeValidator");
  ComponentRegistry::Register<ResolutionAdjustment>("ResolutionAdjustment");
}
