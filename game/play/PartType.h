#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

// Which vehicle segment a CatBody stands for; passed on with every contact.
enum class PartType : int32_t { Front = 0, Middle = 1, Back = 2 };
ENUM_NAMES(PartType, {PartType::Front, "Front"}, {PartType::Middle, "Middle"}, {PartType::Back, "Back"});
