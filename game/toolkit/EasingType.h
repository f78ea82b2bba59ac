/*
 * Defines two easing kinds and ties each to a text name.
 */
#pragma once
#include "engine/core/FieldCodec.h"

enum class EasingType { Linear = 0, Smooth = 1 };
ENUM_NAMES(EasingType, {EasingType::Linear, "Linear"}, {EasingType::Smooth, "Smooth"});
