/*
 * Turns one pointer sample per Process call into events for the UI objects under it. Process
 * raycasts first and keeps the topmost hit in pointer_; a press comes next, then either the
 * release or the hover, drag and scroll steps, and all of these share that one PointerEventData.
 * The selection is kept apart in selected_ and changes through SetSelectedGameObject. A handler
 * may destroy objects or disable this system while events are being sent, which is why targets are
 * stored as Ref and looked up again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace {
// Enabled systems in the order they were enabled; current() searches from the back, so the newest
// active one wins.
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

// A second press on the same element within this many seconds counts up clickCount.
constexpr float DoubleClickTime = 0.3f;

bool IsAncestorOrSelf(const GameObject* a, const GameObject* of) {
  for (const GameObject* g = of; g; g = g->parentObject())
    if (g == a) return true;
  return false;
}
}  // namespace

EventSystem* EventSystem::current() {
  auto& l = Systems();
  std::erase_if(l, [](const Ref<EventSystem>& r) { return !r; });
  for (auto it = l.rbegin(); it != l.rend(); ++it)
    if (EventSystem* e = it->Get(); e && e->isActiveAndEnabled()) return e;
  return nullptr;
}

void EventSystem::OnEnable() { Systems().emplace_back(this); }

void EventSystem::OnDisable() {
  CancelPointer();
  HandleEnterExit(nullptr);
  auto& l = Systems();
  std::erase_if(l, [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
}

void EventSystem::Start() {
  if (GameObject* first = firstSelected_.Get()) SetSelectedGameObject(first);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  PointerEventData data;
  SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, PointerEventData& data) {
  // A handler that selects something else while being told of a selection
  // would recurse; the platform ignores such calls too.
  if (selecting_) return;
  if (selected_.Get() == go) return;
  selecting_ = true;
  // The old object is told before selected_ changes, so its handler still reads itself as the
  // current selection, while the select handler below already reads the new one.
  if (GameObject* old = selected_.Get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  selected_ = go;
  if (go) ExecuteEvents::Execute(go, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAllCanvases(Vector2 p, std::vector<RaycastResult>& results) {
  results.clear();
  Scratch<std::vector<CanvasItem>> items;
  CollectCanvasItems(*items);
  for (const CanvasItem& item : *items) {
    Graphic* g = item.graphic;
    if (!g->raycastTarget() || !item.blocksRaycasts) continue;
    if (item.clip && !(p.x >= item.clip->xMin() && p.x <= item.clip->xMax() && p.y >= item.clip->yMin() &&
                       p.y <= item.clip->yMax()))
      continue;
    RectTransform* rt = g->rectTransform();
    if (!rt || !rt->ContainsWorldPoint(p) || !g->IsRaycastLocationValid(p)) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.canvas = item.canvas;
    r.sortingOrder = item.canvas->sortingOrder();
    r.depth = item.depth;
    r.screenPosition = p;
    results.push_back(r);
  }
  // Topmost first. Depths are unique and the walk gives them rising, so
  // reversing sorts: no buffer as std::stable_sort would take, every frame
  // the pointer hovers.
  std::reverse(results.begin(), results.end());
}

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& results) const { RaycastAllCanvases(p, results); }

void EventSystem::Process(const PointerSample& s) {
  PointerEventData& d = pointer_;
  d.used = false;
  if (!s.present && !s.released) {
    // The pointer went away (a mouse left the window): nothing is hovered and
    // a press still held ends without a click.
    CancelPointer();
    HandleEnterExit(nullptr);
    hasPosition_ = false;
    return;
  }
  // The first sample after the pointer appears has no delta, nor has a press: a finger landing far
  // from the last touch would otherwise seem to have moved there. From (100, 50) to (104, 47) the
  // delta is (4, -3).
  d.delta = hasPosition_ && !s.pressed ? s.position - d.position : Vector2{};
  d.position = s.position;
  d.scrollDelta = s.scrollDelta;
  hasPosition_ = true;

  RaycastAll(s.position, scratch_);
  d.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
  if (s.pressed) ProcessPress();
  if (s.released) {
    // A release at a moved position still drags there first.
    if (d.pointerDrag) ProcessDrag();
    ProcessRelease();
    // A lifted finger hovers nothing, and the next touch must not measure its delta from this
    // position.
    if (s.touch) {
      HandleEnterExit(nullptr);
      hasPosition_ = false;
    }
    return;
  }
  if (!s.touch || s.held) HandleEnterExit(d.pointerCurrentRaycast.gameObject.Get());
  if (s.held) ProcessDrag();
  if (GameObject* current = d.pointerCurrentRaycast.gameObject.Get(); current && s.scrollDelta.sqrMagnitude() > 0.0f)
    ExecuteEvents::ExecuteHierarchy(current, d, &IScrollHandler::OnScroll);
}

void EventSystem::ProcessPress() {
  PointerEventData& d = pointer_;
  // Re-read after every handler: one may have destroyed the element.
  auto current = [&d] { return d.pointerCurrentRaycast.gameObject.Get(); };
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  // Set again for each press, so a handler that clears it affects this press only; ProcessDrag
  // then begins the drag at the first movement instead of waiting for the distance.
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  DeselectIfSelectionChanged(current(), d);
  // A finger arrives where it presses.
  HandleEnterExit(current());

  Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy(current(), d, &IPointerDownHandler::OnPointerDown);
  // A control that handles clicks but not downs still becomes the pressed object, or it could
  // never match at release.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current());
  const float now = Time::unscaledTime();
  // Each press is compared with the one before it, not with the first: presses on one object at
  // 1.00, 1.20 and 1.45 seconds count 1, 2, 3, and one at 1.80 starts again at 1.
  if (pressed && pressed == d.lastPress && now - d.clickTime < DoubleClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = current();
  d.lastPress = pressed;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current());
  if (GameObject* drag = d.pointerDrag.Get())
    ExecuteEvents::Execute(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessRelease() {
  PointerEventData& d = pointer_;
  if (GameObject* press = d.pointerPress.Get()) ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
  // The object under the release may have been destroyed by the up handler.
  GameObject* current = d.pointerCurrentRaycast.gameObject.Get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  GameObject* press = d.pointerPress.Get();
  // A click needs the release to lead up to the same click handler as the press, so it may end
  // over a different child of that control. Failing that, a running drag is offered as a drop.
  if (press && press == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute(press, d, &IPointerClickHandler::OnPointerClick);
  } else if (d.pointerDrag && d.dragging && current) {
    ExecuteEvents::ExecuteHierarchy(current, d, &IDropHandler::OnDrop);
  }
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  // Comes after OnDrop, whose handler can therefore still read pointerDrag and dragging; both are
  // cleared only below.
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvents::Execute(drag, d, &IEndDragHandler::OnEndDrag);
  d.dragging = false;
  d.pointerDrag = nullptr;
  current = d.pointerCurrentRaycast.gameObject.Get();
  // Process skips its own hover step on a release, so the hover is brought up to date here.
  // Passing null first makes shared parents exit and enter again too.
  if (current != d.pointerEnter.Get()) {
    HandleEnterExit(nullptr);
    HandleEnterExit(current);
  }
}

void EventSystem::ProcessDrag() {
  PointerEventData& d = pointer_;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold_);
    // Squared lengths are compared, which saves a square root. With a threshold of 10, a move of
    // (6, 8) gives 100 and begins the drag; (6, 7) gives 85 and does not.
    const bool far = (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (d.useDragThreshold && !far) return;
    ExecuteEvents::Execute(drag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  // Once dragging, the press is over: its control gets its up and never a click.
  if (GameObject* press = d.pointerPress.Get(); press && press != d.pointerDrag.Get()) {
    // Only for a pressed object other than the dragged one; an object that is both keeps its press
    // until the release.
    ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  if (GameObject* dr = d.pointerDrag.Get()) ExecuteEvents::Execute(dr, d, &IDragHandler::OnDrag);
}

void EventSystem::CancelPointer() {
  PointerEventData& d = pointer_;
  if (GameObject* press = d.pointerPress.Get()) ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvents::Execute(drag, d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.dragging = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
  PointerEventData& d = pointer_;
  GameObject* old = d.pointerEnter.Get();
  if (!newEnter || !old) {
    // Everything hovered is left (also objects whose children were hovered).
    std::vector<Ref<GameObject>> hovered = std::move(d.hovered);
    d.hovered.clear();
    // The list was moved out of pointer_ first: a handler that disables this system re-enters here
    // through OnDisable and finds nothing left to exit twice.
    for (auto& h : hovered)
      if (GameObject* g = h.Get()) ExecuteEvents::Execute(g, d, &IPointerExitHandler::OnPointerExit);
    d.pointerEnter = nullptr;
    if (!newEnter) return;
    old = nullptr;
  }
  if (old == newEnter) return;
  // Objects above both stay hovered; the rest of the old chain is left and
  // the rest of the new chain entered.
  GameObject* common = nullptr;
  // Finds the nearest object that is above, or is, both ends. Moving between two buttons of one
  // panel gives the panel, so only the buttons get events; with no shared parent it stays null and
  // both whole chains are walked.
  for (GameObject* g = old; g && !common; g = g->parentObject())
    if (IsAncestorOrSelf(g, newEnter)) common = g;
  std::vector<Ref<GameObject>> leaving;
  // The chain is collected before any event is sent, since a handler may destroy or reparent
  // objects along it.
  for (GameObject* g = old; g && g != common; g = g->parentObject()) leaving.emplace_back(g);
  for (auto& l : leaving) {
    GameObject* g = l.Get();
    if (!g) continue;
    ExecuteEvents::Execute(g, d, &IPointerExitHandler::OnPointerExit);
    // Removed from the list so that a later exit of everything hovered does not tell this object
    // again.
    std::erase_if(d.hovered, [g](const Ref<GameObject>& h) { return h.Get() == g || !h; });
  }
  d.pointerEnter = newEnter;
  std::vector<Ref<GameObject>> entering;
  for (GameObject* g = newEnter; g && g != common; g = g->parentObject()) entering.emplace_back(g);
  for (auto& e : entering) {
    GameObject* g = e.Get();
    if (!g) continue;
    ExecuteEvents::Execute(g, d, &IPointerEnterHandler::OnPointerEnter);
    d.hovered.emplace_back(g);
  }
}

// The select handler is looked up through the parents, so pressing a child of the selected control
// keeps the selection. Pressing empty space yields null and clears it. Nothing new is selected
// here, only the old selection dropped.
void EventSystem::DeselectIfSelectionChanged(GameObject* current, PointerEventData& data) {
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
  if (selectable != selected_.Get()) SetSelectedGameObject(nullptr, data);
}
