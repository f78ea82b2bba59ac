#pragma once

// Registers Animator and SequencePlayer with the component registry and, on
// the current engine, the AnimatorController, AnimationClip and Sequence
// asset types and the AnimationSystem that advances animators and sequence
// players. Call after constructing the Engine.
void RegisterAnimComponents();
