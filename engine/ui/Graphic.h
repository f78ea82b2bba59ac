#pragma once
#include <atomic>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/ui/UIMesh.h"

class Canvas;
class RectTransform;
class Texture;

// Base of every UI element that draws: a colour, a raycast-target flag and
// the geometry of one frame. Besides its colour a graphic carries a tint,
// multiplied in when drawn, which controls fade between their state colours
// (CrossFadeColor) so that a graphic's own colour stays what scene data or
// code set. The base class draws its rectangle in its colour.
class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas on this object or above it.
  Canvas* canvas() const;

  // The tint as it is now (a fade in progress included), white at first.
  Color tintColor() const { return tint_; }
  void SetTintColor(Color c);
  // Fades the tint to target over duration seconds (0: at once); real time
  // when ignoreTimeScale. useAlpha/useRGB pick the channels that change.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool isFading() const { return fading_; }
  // Graphics with a fade in progress, in every engine: none means a frame
  // has no fade to step.
  static int fadingCount() { return fadingCount_.load(std::memory_order_relaxed); }
  // Advances the fade; the UI system calls this once per frame.
  void StepFade(float deltaTime, float unscaledDeltaTime);

  // What the triangles are drawn with; null: the default sprite material.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  // Appends this frame's triangles, in local space (origin at the pivot).
  virtual void PopulateMesh(UIMesh& mesh);
  // The texture the triangles sample, or null for flat colour.
  virtual Texture* mainTexture() const { return nullptr; }
  // Whether a point inside the rectangle really hits (alpha tests and the like).
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }
  // PopulateMesh, then the mesh effects (Shadow, Outline) on this object.
  void BuildMesh(UIMesh& mesh);

  ~Graphic() override;
  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    f.Property("color", &Graphic::color, &Graphic::SetColor);
    f.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
    f.Add("material", &Graphic::material_);
  }

 protected:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;

 private:
  Color tint_ = Color::white();
  Color fadeFrom_, fadeTo_;
  float fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f;
  bool fading_ = false, fadeRealTime_ = true, fadeAlpha_ = true, fadeRGB_ = true;
  void SetFading(bool on);
  static inline std::atomic<int> fadingCount_{0};
};
