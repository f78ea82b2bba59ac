#pragma once

// Registers the data subsystem's component types.
void RegisterDataComponents();
