#pragma once

// Registers the physics component types (Rigidbody2D, the colliders and the
// joints) with the component registry. Call once after making the Engine.
void RegisterPhysicsComponents();
