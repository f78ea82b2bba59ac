#pragma once
#include "engine/core/FieldCodec.h"

// Sound channel. Operations taking a SoundType read 2 as Voice, any other
// non-zero value as SE and 0 as BGM.
enum class SoundType : int { BGM = 0, SE = 1, Voice = 2 };
ENUM_NAMES(SoundType, {SoundType::BGM, "BGM"}, {SoundType::SE, "SE"}, {SoundType::Voice, "Voice"});
