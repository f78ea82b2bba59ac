#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RaycastResult.h"

class GameObject;

// Routes the primary pointer to the UI: each frame the UI system hands it the
// pointer; it raycasts the canvases and sends, to the topmost raycast target
// and the handlers above it, pointer enter/exit, down, up, click, the drag
// events (begin after the pointer has moved pixelDragThreshold pixels from
// the press; a press that becomes a drag gets its up and no click) and
// scroll. A press also selects the pressed control and deselects the last.
// The most recently enabled event system is the current one.
class EventSystem : public Behaviour {
 public:
  static EventSystem* current();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px; }
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  GameObject* firstSelectedGameObject() const { return firstSelected_.Get(); }
  void SetSelectedGameObject(GameObject* go);
  void SetSelectedGameObject(GameObject* go, PointerEventData& data);

  // Every UI element under the screen point, topmost first. Clears results first.
  void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    RaycastAll(data.position, results);
  }
  // The same without an event system object.
  static void RaycastAllCanvases(Vector2 screenPosition, std::vector<RaycastResult>& results);
  // Whether the pointer was over a UI element when last processed.
  bool IsPointerOverGameObject() const { return pointer_.pointerEnter.Get() != nullptr; }
  const PointerEventData& pointerEventData() const { return pointer_; }

  // One frame of pointer input (the UI system calls this).
  void Process(const PointerSample& sample);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold_);
    f.Add("firstSelectedGameObject", &EventSystem::firstSelected_);
  }

 private:
  void ProcessPress();
  void ProcessRelease();
  void ProcessDrag();
  void HandleEnterExit(GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* current, PointerEventData& data);
  // Ends a press or drag without a click (the pointer went away, or this system was disabled).
  void CancelPointer();

  int pixelDragThreshold_ = 10;
  Ref<GameObject> firstSelected_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  PointerEventData pointer_;
  bool hasPosition_ = false;
  mutable std::vector<RaycastResult> scratch_;
};
