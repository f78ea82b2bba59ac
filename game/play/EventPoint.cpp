/*
 * Supplies the empty default that derived markers may override.
 */
#include "game/play/EventPoint.h"

void EventPoint::Init() {}
