#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

// The vehicle's motion state.
enum class CarState : int32_t {
  Stop = 0,      // motors off or braked; nothing happens by itself
  Lengthen = 1,  // the front travels along a drawn path
  Shorten = 2,   // the back follows the path to the front
  Flying = 3,    // a path move ended; falls until it touches something
  Move = 4,      // driving, wheel motors on
  Respawn = 5,   // put back after a fall; waits to touch the ground
};
ENUM_NAMES(CarState, {CarState::Stop, "Stop"}, {CarState::Lengthen, "Lengthen"}, {CarState::Shorten, "Shorten"},
           {CarState::Flying, "Flying"}, {CarState::Move, "Move"}, {CarState::Respawn, "Respawn"});
