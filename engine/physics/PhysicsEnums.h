#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

// How a body takes part in the simulation.
enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
ENUM_NAMES(RigidbodyType2D, {RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"},
           {RigidbodyType2D::Static, "Static"});

// Degrees of freedom a body keeps fixed; flags, combined with |.
enum class RigidbodyConstraints2D : int32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
ENUM_NAMES(RigidbodyConstraints2D, {RigidbodyConstraints2D::None, "None"},
           {RigidbodyConstraints2D::FreezePositionX, "FreezePositionX"},
           {RigidbodyConstraints2D::FreezePositionY, "FreezePositionY"},
           {RigidbodyConstraints2D::FreezePosition, "FreezePosition"},
           {RigidbodyConstraints2D::FreezeRotation, "FreezeRotation"},
           {RigidbodyConstraints2D::FreezeAll, "FreezeAll"});

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

// A continuous force (applied over the next step) or an instant impulse.
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };
ENUM_NAMES(ForceMode2D, {ForceMode2D::Force, "Force"}, {ForceMode2D::Impulse, "Impulse"});

// Discrete steps, or continuous sweeps against other moving bodies too
// (Box2D always sweeps dynamic bodies against static ones).
enum class CollisionDetectionMode2D : int32_t { Discrete = 0, Continuous = 1 };
ENUM_NAMES(CollisionDetectionMode2D, {CollisionDetectionMode2D::Discrete, "Discrete"},
           {CollisionDetectionMode2D::Continuous, "Continuous"});
