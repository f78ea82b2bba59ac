#pragma once
#include <string_view>

#include "engine/anim/AnimatorHash.h"

// A snapshot of one layer's state as the animator reports it.
struct AnimatorStateInfo {
  int fullPathHash = 0;   // id of "Layer.State"
  int shortNameHash = 0;  // id of "State"
  int tagHash = 0;
  // Whole part: completed loops; fraction: progress through the clip. Keeps
  // growing past 1 for clips that do not loop.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of one pass of the clip at speed 1
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  bool IsName(std::string_view name) const {
    const int h = AnimatorStringToHash(name);
    return h == fullPathHash || h == shortNameHash;
  }
  bool IsTag(std::string_view tag) const { return AnimatorStringToHash(tag) == tagHash; }
};
