#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/sfx/Synth.h"

namespace synth {
// One clip of the game: its content address, whether it loops, and how it is made.
struct SoundSpec {
  std::string address;
  bool loop;
  std::function<Buffer()> render;
};
const std::vector<SoundSpec>& AllSounds();
}  // namespace synth
