/*
 * Picks the vertical axis, so GaugeAxis measures and scales the height.
 */
#pragma once
#include "game/toolkit/GaugeX.h"

class GaugeY : public GaugeAxis<RectTransform::Axis::Vertical> {};
