#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

// What kind of dialog a request opens; stored with each waiting request.
enum class DialogCategory : int32_t { Other = 0 };
ENUM_NAMES(DialogCategory, {DialogCategory::Other, "Other"});
