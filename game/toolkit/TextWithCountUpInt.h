#pragma once
#include "engine/ui/Text.h"
#include "game/toolkit/CountUpInt.h"

// A UI text that counts its kept integer up (or down) to a new value.
class TextWithCountUpInt : public CountUpInt<Text> {};
