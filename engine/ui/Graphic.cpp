/*
 * Builds a graphic's mesh and fades its tint. CrossFadeColor stores the start, target and
 * duration, and StepFade moves tint_ along until the target is reached, while a shared counter
 * follows how many graphics are fading. BuildMesh fills the mesh, then lets each active mesh
 * effect alter the result of the one before.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

Graphic::~Graphic() { SetFading(false); }

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

// Only a real change of state is counted, so repeated calls, or destruction in mid-fade, leave the
// counter right.
void Graphic::SetFading(bool on) {
  if (on == fading_) return;
  fading_ = on;
  fadingCount_.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  for (GameObject* g = gameObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Graphic::SetTintColor(Color c) {
  SetFading(false);
  tint_ = c;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useAlpha && !useRGB) return;
  Color to = target;
  // Channels left out aim at their present value: fading only alpha to 0 from (0.5, 0.5, 0.5, 1)
  // targets (0.5, 0.5, 0.5, 0).
  if (!useRGB) to = {tint_.r, tint_.g, tint_.b, target.a};
  if (!useAlpha) to.a = tint_.a;
  if (duration <= 0.0f) {
    SetTintColor(to);
    return;
  }
  if (tint_ == to) {
    SetFading(false);
    return;
  }
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = duration;
  fadeRealTime_ = ignoreTimeScale;
  fadeAlpha_ = useAlpha;
  fadeRGB_ = useRGB;
  SetFading(true);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::StepFade(float deltaTime, float unscaledDeltaTime) {
  if (!fading_) return;
  fadeElapsed_ += fadeRealTime_ ? unscaledDeltaTime : deltaTime;
  const float t = Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1.0f) {
    // Ends on the exact target, free of rounding in the interpolation.
    tint_ = fadeTo_;
    SetFading(false);
  }
}

void Graphic::PopulateMesh(UIMesh& mesh) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, color_);
}

void Graphic::BuildMesh(UIMesh& mesh) {
  mesh.Clear();
  PopulateMesh(mesh);
  gameObject()->ForEachComponent<BaseMeshEffect>([&mesh](BaseMeshEffect* e) {
    if (e->isActiveAndEnabled()) e->ModifyMesh(mesh);
  });
}
