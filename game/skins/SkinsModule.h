#pragma once

// Registers the skins subsystem's component types.
void RegisterSkinsComponents();
