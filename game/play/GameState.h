/*
 * Gives the phases of play fixed 32-bit values and pairs each with a text name; a new phase needs
 * both entries.
 */
#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

enum class GameState : int32_t { None = 0, Loading = 1, Title = 2, InGame = 3, Respawn = 4, Goal = 5, Lose = 6 };
ENUM_NAMES(GameState, {GameState::None, "None"}, {GameState::Loading, "Loading"}, {GameState::Title, "Title"},
           {GameState::InGame, "InGame"}, {GameState::Respawn, "Respawn"}, {GameState::Goal, "Goal"},
           {GameState::Lose, "Lose"});
