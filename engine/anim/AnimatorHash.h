#pragma once
#include <cstdint>
#include <string_view>

// The id of a state or parameter name: the CRC-32 (IEEE) of its UTF-8 bytes,
// read as a signed 32-bit number. Stable across runs, so saved ids stay valid.
int32_t AnimatorStringToHash(std::string_view name);
