#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

// A trail of the object's recent world positions, at most time seconds old
// (one older point stays as the tail) and at most length long, given every
// frame to each renderer as one polyline from the object back.
class LimitedTrail : public Behaviour {
 public:
  float time = 1.0f;
  float length = 10.0f;
  std::vector<Ref<LineRenderer>> renderers;

  struct Point {
    float age = 0.0f;
    Vector3 position;
  };

  // Recorded points, oldest first, and the polyline last drawn (newest first).
  const std::vector<Point>& points() const { return points_; }
  const std::vector<Vector3>& drawnPoints() const { return drawn_; }

  void InsertPosition(Vector3 position, float age);
  // Shifts every recorded point, e.g. when the world moves under the trail.
  void AddPosition(Vector3 offset);

  void OnEnable() override;
  void LateUpdate() override;
  // One frame of the trail with a step of dt seconds.
  void Advance(float dt);

  template <class F>
  static void Fields(F& f) {
    f.Add("time", &LimitedTrail::time);
    f.Add("length", &LimitedTrail::length);
    f.Add("renderers", &LimitedTrail::renderers);
  }

 private:
  void ChooseDrawn();

  std::vector<Point> points_;
  std::vector<Vector3> drawn_;
};
