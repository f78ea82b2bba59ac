#include "game/toolkit/MaterialColorChanger.h"

namespace {
// The platform's colour equality: squared RGBA distance below this.
bool SameColor(Color a, Color b) {
  const Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.9999994e-11f;
}
}  // namespace

int MaterialColorChanger::MaterialCount() const {
  const Renderer* r = renderer_.Get();
  return r && r->sharedMaterial() ? 1 : 0;
}

void MaterialColorChanger::Awake() {
  renderer_ = GetComponent<Renderer>();
  const int n = MaterialCount();
  prevColor1 = n >= 1 ? renderer_->sharedMaterial()->color() : color1;
  prevColor2 = color2;
  prevColor3 = color3;
}

void MaterialColorChanger::LateUpdate() {
  const int n = MaterialCount();
  Color* wanted[3] = {&color1, &color2, &color3};
  Color* prev[3] = {&prevColor1, &prevColor2, &prevColor3};
  for (int k = 0; k < 3; ++k) {
    if (SameColor(*wanted[k], *prev[k])) continue;
    // A material the renderer does not have keeps its colour unwritten.
    if (k >= n) continue;
    renderer_->material()->SetColor(*wanted[k]);
    *prev[k] = *wanted[k];
  }
}
