#include "game/services/ServicesModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdManager.h"

void RegisterServicesComponents() { ComponentRegistry::Register<AdManager>("AdManager"); }
