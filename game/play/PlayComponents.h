#pragma once

// Registers the play components (vehicle, stage, progress, camera, time)
// with the component registry. Call once after constructing the Engine.
void RegisterPlayComponents();
