#pragma once

// Registers the app shell's component types.
void RegisterShellComponents();
