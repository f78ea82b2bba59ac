#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/input/SdlInputSource.h"

namespace {
InputSystem* g_current = nullptr;
}

InputSystem::InputSystem() : InputSystem(std::make_unique<SdlInputSource>()) {}

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : source_(std::move(source)) {
  g_current = this;
  // Otherwise a frame number equal to the last one pumped would make Pump skip the drain.
  EventPump::ResetFrameGuard();
}

InputSystem::~InputSystem() {
  // A newer system may have taken over, and destroying an older one must not unregister it. The
  // older one is not restored when the newer goes.
  if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  source_ = std::move(source);
  carried_.clear();
}

void InputSystem::BeginFrame() {
  state_.buttonDown.fill(false);
  state_.buttonUp.fill(false);
  state_.keysDown.clear();
  state_.keysUp.clear();
  state_.events.clear();
  // Ended touches are reported for one frame, then dropped; the others rest.
  auto& t = state_.touches;
  t.erase(std::remove_if(t.begin(), t.end(),
                         [](const Touch& x) { return x.phase == TouchPhase::Ended || x.phase == TouchPhase::Canceled; }),
          t.end());
  // A resting finger stays Stationary with a zero delta unless a move or release arrives later in
  // this poll.
  for (auto& x : t) {
    x.phase = TouchPhase::Stationary;
    x.deltaPosition = {};
  }
}

void InputSystem::PollInput() {
  BeginFrame();
  if (!source_) return;
  InputPollTime now;
  if (Engine::HasCurrent()) {
    now.frame = Engine::Current().time().frameCount;
    now.seconds = Engine::Current().time().unscaledTime;
  }
  now.screenSize = Input::screenSize();
  std::vector<InputEvent> events;
  events.swap(carried_);
  source_->Poll(now, events);
  // A frame reports one change of each button: a release and a press that
  // arrive together are two taps, not one stroke from the first point to
  // the second. The change that would be the second waits for the next
  // frame, and everything after it too, so the order holds.
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    const bool change = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp;
    if (change && e.button >= 0 && e.button < 3 && (state_.buttonDown[e.button] || state_.buttonUp[e.button])) {
      carried_.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
      return;
    }
    ApplyOne(e);
  }
}

void InputSystem::Apply(const std::vector<InputEvent>& events) {
  for (const auto& e : events) ApplyOne(e);
}

void InputSystem::ApplyOne(const InputEvent& e) {
  auto& s = state_;
  const bool validButton = e.button >= 0 && e.button < 3;
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      s.mousePosition = e.position;
      if (validButton) {
        // A press while already held (a lost release) still counts as one press.
        s.buttonDown[e.button] = true;
        s.button[e.button] = true;
      }
      break;
    case InputEvent::Type::PointerMove:
      s.mousePosition = e.position;
      break;
    case InputEvent::Type::PointerUp:
      s.mousePosition = e.position;
      // A release counts only if the button was held. Press and release in one frame leave both
      // buttonDown and buttonUp true, with button false.
      if (validButton && s.button[e.button]) {
        s.buttonUp[e.button] = true;
        s.button[e.button] = false;
      }
      break;
    case InputEvent::Type::KeyDown:
      // Repeated KeyDown events for a held key do not report a new press.
      if (!s.keys.count(e.key)) s.keysDown.insert(e.key);
      s.keys.insert(e.key);
      break;
    case InputEvent::Type::KeyUp:
      if (s.keys.erase(e.key)) s.keysUp.insert(e.key);
      break;
    case InputEvent::Type::TouchDown: {
      s.touchSeen = true;
      // A finger id that goes down again reuses its entry, so one id never appears twice.
      auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.button; });
      if (it == s.touches.end())
        s.touches.push_back({e.button, e.position, {}, TouchPhase::Began});
      else
        *it = {e.button, e.position, {}, TouchPhase::Began};
      break;
    }
    case InputEvent::Type::TouchMove:
    case InputEvent::Type::TouchUp: {
      auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.button; });
      if (it == s.touches.end()) break;  // a finger we never saw go down
      // Deltas add up over the frame: moves from x 10 to 14 to 20 give 4 + 6 = 10.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // A finger that went down this frame stays Began even if it also moves, so readers do not
      // miss the start.
      if (e.type == InputEvent::Type::TouchUp)
        it->phase = TouchPhase::Ended;
      else if (it->phase != TouchPhase::Began)
        it->phase = TouchPhase::Moved;
      break;
    }
    case InputEvent::Type::Quit:
      if (Engine::HasCurrent()) Engine::Current().Quit();
      break;
  }
  // Recorded even when the state ignored it, such as a move of an unknown finger.
  s.events.push_back(e);
}
