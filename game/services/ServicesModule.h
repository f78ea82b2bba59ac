#pragma once

// Registers the platform services' component types.
void RegisterServicesComponents();
