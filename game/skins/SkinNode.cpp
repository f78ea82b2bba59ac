/*
 * Fills one list cell from a skin's data and switches its overlays on and off. The lock, highlight
 * and badge have no flags of their own: the queries read back the active state of the overlay
 * objects, and an unset reference reads as not shown.
 */
#include "game/skins/SkinNode.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "game/data/SceneObjectCatalogExtensions.h"

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
  if (GameObject* g = go.Get()) g->SetActive(shown);
}
bool Shown(const Ref<GameObject>& go) {
  GameObject* g = go.Get();
  return g && g->activeSelf();
}
}  // namespace

// Each call adds one more icon under the pivot and removes none.
void SkinNode::PlaceIcon() {
  Transform* pivot = iconPivot.Get();
  if (!pivot) return;
  // The load is tied to the cell, which goes with the dialog.
  if (auto* icon = SceneObjectCatalogExtensions::LoadComponent<Transform>(gameObject(), avatarData_.AvatarIconPrefabPath()))
    Instantiate(icon->gameObject(), pivot);
}

void SkinNode::Initialize(const ::AvatarData& avatarData, bool isOwned, bool /*isNew*/, std::function<void()> callback) {
  // Must come before PlaceIcon, which takes the prefab path from this copy.
  avatarData_ = avatarData;
  PlaceIcon();
  // Listeners add up: initializing a cell twice would run both callbacks on a tap.
  if (Button* b = button.Get(); b && callback) b->onClick().AddListener(std::move(callback));
  SetShown(lockObject, !isOwned);
}

void SkinNode::SetName(const std::string& name) {
  if (Text* t = nameText.Get()) t->SetText(name);
}

void SkinNode::ShowAdIcon() { SetShown(adIcon, true); }

void SkinNode::LightUp(bool isLightUp) { SetShown(selectObject, isLightUp); }

void SkinNode::Release() {
  PlaceIcon();
  SetShown(lockObject, false);
  if (Button* b = button.Get()) b->SetInteractable(true);
}

bool SkinNode::IsLocked() const { return Shown(lockObject); }
bool SkinNode::IsSelected() const { return Shown(selectObject); }
bool SkinNode::HasAdIcon() const { return Shown(adIcon); }
