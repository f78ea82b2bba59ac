/*
 * Numbers the vibration patterns and gives each a text name; a new pattern needs an entry in both
 * the enum and the ENUM_NAMES list.
 */
#pragma once
#include "engine/core/FieldCodec.h"

// Vibration pattern; values outside 1-6 play nothing.
enum class VibrationType : int { None = 0, Once = 1, OnceStrong = 2, OnceWeak = 3, DoubleStrong = 4, DoubleWeak = 5, Triple = 6 };
ENUM_NAMES(VibrationType, {VibrationType::None, "None"}, {VibrationType::Once, "Once"},
           {VibrationType::OnceStrong, "OnceStrong"}, {VibrationType::OnceWeak, "OnceWeak"},
           {VibrationType::DoubleStrong, "DoubleStrong"}, {VibrationType::DoubleWeak, "DoubleWeak"},
           {VibrationType::Triple, "Triple"});
