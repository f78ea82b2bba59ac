/*
 * Draws the physics world's debug lines through a camera hook that is registered for the object's
 * whole life. F3 flips a flag, and while it is off the hook returns before collecting anything.
 */
#include "app/PhysicsDebugView.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {
// Two pixels wide whatever the zoom.
void DrawSegment(Batch2D& batch, const DebugLine& l, float halfWidth) {
  Vector2 d = l.end - l.start;
  if (d.sqrMagnitude() < 1e-12f) d = {halfWidth, 0};
  const Vector2 n = Vector2::Perpendicular(d.normalized()) * halfWidth;
  const Vector3 corners[4] = {Vector3(l.start - n), Vector3(l.start + n), Vector3(l.end + n), Vector3(l.end - n)};
  batch.DrawQuad(corners, Rect(0, 0, 1, 1), Color32(l.color), nullptr);
}
}  // namespace

PhysicsDebugView::PhysicsDebugView(PhysicsWorld& world, RenderSystem& render) : world_(world), render_(render) {
  hook_ = render_.AddCameraHook(1000, [this](RenderContext& ctx) {
    if (!visible_) return;
    lines_.clear();
    PhysicsDebugDraw::Collect(world_, lines_);
    // Scales with the camera's view size, so lines keep their thickness on screen when it zooms;
    // max() avoids dividing by a height of zero.
    const float halfWidth = ctx.camera.orthographicSize / std::max(1, ctx.camera.pixelHeight());
    for (const DebugLine& l : lines_) DrawSegment(ctx.batch, l, halfWidth);
  });
}

// The hook captures this, so it must go before the object does, while render_ is still alive.
PhysicsDebugView::~PhysicsDebugView() { render_.RemoveCameraHook(hook_); }

void PhysicsDebugView::PollInput() {
  if (Input::GetKeyDown(KeyCode::F3)) visible_ = !visible_;
}
