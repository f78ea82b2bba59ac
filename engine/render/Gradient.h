/*
 * Holds colour and alpha over 0..1 as two independent key lists, which may differ in length and
 * times. Evaluate clamps t, samples each list on its own and joins the rgb of one with the alpha
 * of the other; an empty list counts as white or as full alpha.
 */
#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"

struct GradientColorKey {
  // Evaluate takes only r, g and b from here; the alpha comes from the alpha keys.
  Color color = Color::white();
  float time = 0.0f;
  template <class F>
  static void Fields(F& f) {
    f.Add("color", &GradientColorKey::color);
    f.Add("time", &GradientColorKey::time);
  }
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  template <class F>
  static void Fields(F& f) {
    f.Add("alpha", &GradientAlphaKey::alpha);
    f.Add("time", &GradientAlphaKey::time);
  }
};

enum class GradientMode { Blend = 0, Fixed = 1 };
ENUM_NAMES(GradientMode, {GradientMode::Blend, "Blend"}, {GradientMode::Fixed, "Fixed"});

// Colour over 0..1 from colour keys and alpha keys; Blend interpolates
// between keys, Fixed holds each key's value until the next key's time.
struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;

  bool empty() const { return colorKeys.empty() && alphaKeys.empty(); }
  Color Evaluate(float t) const;

  template <class F>
  static void Fields(F& f) {
    f.Add("colorKeys", &Gradient::colorKeys);
    f.Add("alphaKeys", &Gradient::alphaKeys);
    f.Add("mode", &Gradient::mode);
  }
};
