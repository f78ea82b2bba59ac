#pragma once

// Registers Animator with the component registry and, on the current engine,
// the AnimatorController and AnimationClip asset types and the
// AnimationSystem that advances animators. Call after constructing the Engine.
void RegisterAnimComponents();
