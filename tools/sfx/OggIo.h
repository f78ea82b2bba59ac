#pragma once
#include <filesystem>
#include <string>

#include "tools/sfx/Synth.h"

namespace synth {
// Writes a mono buffer as OGG Vorbis (quality -0.1 .. 1). Throws on failure.
void WriteOgg(const std::filesystem::path& file, const Buffer& mono, float quality);
// Reads an OGG Vorbis file down to mono at its own rate (returned in rate).
Buffer ReadOgg(const std::filesystem::path& file, int& rate);
}  // namespace synth
