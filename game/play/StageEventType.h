#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

// Kinds of stage markers.
enum class StageEventType : int32_t { Respawn = 0 };
ENUM_NAMES(StageEventType, {StageEventType::Respawn, "Respawn"});
