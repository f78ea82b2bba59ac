/*
 * Turns a press into a world position and places a copy of the effect there, after asking the
 * event system what lies under the pointer. The camera is chosen anew at each press, and without a
 * camera or an effect the press does nothing. Clearing picks out the copies among the children by
 * the template's name.
 */
#include "game/shell/TouchEffectManager.h"

#include <cctype>
#include <string_view>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

void TouchEffectManager::Awake() { CheckInstance(); }

bool TouchEffectManager::IsShareButtonName(const std::string& name) {
  static constexpr std::string_view key = "sharebutton";
  if (name.size() < key.size()) return false;
  // "MyShareButton" has 13 letters and the key 11, so i runs from 0 to 2 and the match comes at 2.
  for (size_t i = 0; i + key.size() <= name.size(); ++i) {
    size_t k = 0;
    while (k < key.size() && std::tolower(static_cast<unsigned char>(name[i + k])) == key[k]) ++k;
    if (k == key.size()) return true;
  }
  return false;
}

Camera* TouchEffectManager::ChooseCamera() {
  Camera* chosen = Camera::main();
  const auto& all = Camera::allCameras();
  if (all.size() > 1) {
    float best = -10.0f;
    for (Camera* c : all)
      if (c->depth > best) {
        best = c->depth;
        chosen = c;
      }
  }
  return chosen;
}

void TouchEffectManager::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* cam = ChooseCamera();
  if (!cam || !effect) return;
  const Vector2 screen = Input::mousePosition();
  if (EventSystem* es = EventSystem::current()) {
    es->RaycastAll(screen, hits_);
    for (const auto& h : hits_)
      if (h.gameObject && IsShareButtonName(h.gameObject->name())) return;
  }
  Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // Puts the effect on the z = 0 plane, whatever depth the camera stands at.
  world.z = 0.0f;
  Instantiate(effect.Get(), world, Quaternion::identity(), transform());
}

void TouchEffectManager::AllDestroyEffects() {
  if (!effect) return;
  const std::string& name = effect->name();
  // Destroy takes effect at the end of the frame, so the children stay put meanwhile.
  for (int i = 0; i < transform()->childCount(); ++i) {
    GameObject* child = transform()->GetChild(i)->gameObject();
    if (child->name().find(name) != std::string::npos) Object::Destroy(child);
  }
}
