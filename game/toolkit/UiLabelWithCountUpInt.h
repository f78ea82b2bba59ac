#pragma once
#include "engine/ui/UiLabel.h"
#include "game/toolkit/CountUpInt.h"

// The outlined screen-space label with the integer count-up.
class UiLabelWithCountUpInt : public CountUpInt<UiLabel> {};
