#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color32.h"

struct RenderContext;
class Texture;

// One square sprite as a single vertex: its centre, half its x axis (world
// units; the y axis is that turned a quarter to the left, so the axis holds
// size and rotation) and its colour. Uploaded to the GL as it is.
struct PointSprite {
  Vector3 position;
  Vector2 axis;
  Color32 color;
};

// Draws textured squares as GL points, one vertex each instead of the four
// vertices and two triangles of a quad: the fragment shader rebuilds the
// square (rotation included) inside the point, so the pixels are those of
// the quads the 2D batch would draw. Sprites queued one after another on the
// same texture (or atlas page, up to eight images of it), view and clip share
// one draw, each image's place going as a uniform rather than per point; the queue
// goes out before anything else is drawn through the batch, so painter order
// holds. Only for affine (orthographic) views and squares within the
// driver's point size limit: Queue says no and the caller draws quads.
class PointSprites {
 public:
  // Queues the sprites under ctx's view. False, with nothing queued, when
  // they cannot go as points: no context or shader, a perspective view, or
  // squares up to maxHalfSize world units (half a side) too big for a point.
  // The texture must stay alive until the batch next flushes.
  static bool Queue(RenderContext& ctx, std::span<const PointSprite> sprites, Texture* texture, float maxHalfSize);
};
