#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

// Ring waves over its object's mesh: each vertex's height follows a sine of
// time whose phase is the squared distance from waveOriginPosition, taken
// modulo waveLength squared. The mesh is split into flat-shaded triangles
// (every corner its own vertex) on a copy the object owns.
class PolyWave : public Behaviour {
 public:
  float waveHeight = 0.5f;
  float waveFrequency = 0.5f;  // waves per second
  float waveLength = 0.75f;    // squared at creation
  Vector3 waveOriginPosition{0, 0, 0};

  void Awake() override;
  void Update() override;

  // The height of a vertex at (x, z) at scaled time t.
  float HeightAt(float x, float z, float t) const;
  Mesh* mesh() const { return mesh_.get(); }

  template <class F>
  static void Fields(F& f) {
    f.Add("waveHeight", &PolyWave::waveHeight);
    f.Add("waveFrequency", &PolyWave::waveFrequency);
    f.Add("waveLength", &PolyWave::waveLength);
    f.Add("waveOriginPosition", &PolyWave::waveOriginPosition);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<Vector3> vertices_;
};
