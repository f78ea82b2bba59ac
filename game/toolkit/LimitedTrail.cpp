/*
 * Records where the object has been and redraws that path once per frame. Advance ages the points,
 * appends the current position and drops old points; ChooseDrawn then cuts the rest to length, and
 * the result goes to the renderers.
 */
#include "game/toolkit/LimitedTrail.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// Without this, a re-enabled trail would be joined to the points from before it was disabled.
void LimitedTrail::OnEnable() { points_.clear(); }

// Appends at the newest end, so several points must be inserted oldest first.
void LimitedTrail::InsertPosition(Vector3 position, float age) { points_.push_back({age, position}); }

void LimitedTrail::AddPosition(Vector3 offset) {
  for (auto& p : points_) p.position = p.position + offset;
}

void LimitedTrail::LateUpdate() { Advance(Time::deltaTime()); }

void LimitedTrail::Advance(float dt) {
  for (auto& p : points_) p.age += dt;
  // Added after the ageing, so the new point starts at age 0.
  points_.push_back({0.0f, transform()->position()});
  // Keep one point older than the window as the tail.
  size_t drop = 0;
  while (points_.size() - drop > 2 && points_[drop + 1].age > time) ++drop;
  // With time = 1 and ages 1.4, 1.1, 0.5, only the first point goes.
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
  ChooseDrawn();
  for (const auto& r : renderers) {
    LineRenderer* line = r.Get();
    if (!line) continue;
    line->SetPositionCount(static_cast<int>(drawn_.size()));
    for (size_t i = 0; i < drawn_.size(); ++i) line->SetPosition(static_cast<int>(i), drawn_[i]);
  }
}

void LimitedTrail::ChooseDrawn() {
  // Newest first, following the path; the segment that crosses `length` is
  // cut where the path's measure reaches it.
  drawn_.clear();
  float measured = 0.0f;
  for (size_t k = points_.size(); k-- > 0;) {
    const Vector3 p = points_[k].position;
    if (drawn_.empty()) {
      drawn_.push_back(p);
      continue;
    }
    const Vector3 prev = drawn_.back();
    const float seg = Vector3::Distance(prev, p);
    if (measured + seg <= length) {
      drawn_.push_back(p);
      measured += seg;
      continue;
    }
    const float left = std::max(length - measured, 0.0f);
    // With length 10, measured 8 and a segment of 4, left is 2 and the cut falls halfway.
    if (left > 0.0f) drawn_.push_back(Vector3::Lerp(prev, p, left / seg));
    break;
  }
}
