#pragma once

// Registers the toolkit's component types.
void RegisterToolkitComponents();
