#include "game/toolkit/SyncButtonColor.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/TimedCallExtensions.h"

std::vector<Graphic*> SyncButtonColor::SyncedGraphics(const Selectable& selectable) {
  std::vector<Graphic*> out;
  const Graphic* target = selectable.targetGraphic();
  for (Graphic* g : selectable.gameObject()->GetComponentsInChildren<Graphic>(true)) {
    // The control's own graphic already carries the tint; tinting it again
    // would square the colour.
    if (g == target || g->gameObject() == selectable.gameObject()) continue;
    out.push_back(g);
  }
  return out;
}

bool SyncButtonColor::Active() const {
  const Selectable* s = selectable_.Get();
  return s && s->transition() == Transition::ColorTint;
}

void SyncButtonColor::Awake() {
  selectable_ = GetComponent<Selectable>();
  // Without a colour-tint control here nothing is recorded, and the empty map leaves later calls
  // nothing to tint.
  if (!Active()) return;
  fadeDuration_ = selectable_->colors().fadeDuration;
  for (Graphic* g : SyncedGraphics(*selectable_)) graphicDefaultColorMap_.emplace_back(g, g->color());
}

// The tint shown at once counts as the state sampled: a control disabled
// while the object was hidden is not tinted a second time by a fade on the
// next frame.
void SyncButtonColor::ShowDisabledAtOnce() {
  if (!Active() || selectable_->IsInteractable()) return;
  const Color disabled = selectable_->colors().disabledColor;
  for (auto& [g, c] : graphicDefaultColorMap_)
    if (Graphic* graphic = g.Get()) graphic->SetColor(c * disabled);
  Sample();
}

void SyncButtonColor::Sample() {
  sampled_ = true;
  lastInteractable_ = selectable_->IsInteractable();
}

void SyncButtonColor::OnEnable() { ShowDisabledAtOnce(); }
void SyncButtonColor::Start() { ShowDisabledAtOnce(); }

void SyncButtonColor::LateUpdate() {
  if (!Active()) return;
  const bool now = selectable_->IsInteractable();
  if (sampled_ && now != lastInteractable_) ChangeInteractable(now);
  Sample();
}

std::optional<Color> SyncButtonColor::RestingColor(const Graphic* graphic) const {
  if (!Active()) return std::nullopt;
  for (const auto& [g, c] : graphicDefaultColorMap_)
    if (g.Get() == graphic) return selectable_->IsInteractable() ? c : c * selectable_->colors().disabledColor;
  return std::nullopt;
}

void SyncButtonColor::ChangeInteractable(bool interactable) {
  for (RoutineHandle h : fades_) TimedCallExtensions::SafeStopRoutine(this, h);
  fades_.clear();
  if (!Active()) return;
  const Color disabled = selectable_->colors().disabledColor;
  for (auto& [ref, recorded] : graphicDefaultColorMap_) {
    Graphic* g = ref.Get();
    if (!g) continue;
    // From the recorded colour, not the current one: a fade cut short, or a
    // tint already shown, must not be tinted once more.
    const Color from = g->color();
    const Color to = interactable ? recorded : recorded * disabled;
    fades_.push_back(TimedCallExtensions::CallLerpSmooth(
        this, fadeDuration_, [ref = ref, from, to](float t) {
          if (Graphic* graphic = ref.Get()) graphic->SetColor(from + (to - from) * Mathf::Clamp01(t));
        }));
  }
}
