#pragma once
#include "engine/ui/WorldLabel.h"
#include "game/toolkit/CountUpInt.h"

// The world-space label with the integer count-up.
class WorldLabelWithCountUpInt : public CountUpInt<WorldLabel> {};
