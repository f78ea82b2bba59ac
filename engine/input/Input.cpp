/*
 * Answers input queries by reading the state of whichever InputSystem is current, looked up afresh
 * on each call and replaced by neutral values when there is none. Separately it keeps the
 * window-to-render scale in a static, which therefore works without an InputSystem.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace {
struct PointerSpace {
  Vector2 points{540, 960};
  Vector2 pixels{540, 960};
};
PointerSpace& Space() {
  static PointerSpace s;
  return s;
}
const InputSystem::State* St() {
  InputSystem* s = InputSystem::Current();
  return s ? &s->state() : nullptr;
}
// Guards the indexing of the three-element button arrays.
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && St() && St()->buttonDown[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && St() && St()->button[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && St() && St()->buttonUp[b]; }
Vector2 Input::mousePosition() { return St() ? St()->mousePosition : Vector2{}; }
bool Input::GetKeyDown(KeyCode k) { return St() && St()->keysDown.count(k); }
bool Input::GetKey(KeyCode k) { return St() && St()->keys.count(k); }
bool Input::GetKeyUp(KeyCode k) { return St() && St()->keysUp.count(k); }
bool Input::anyKeyDown() {
  const auto* s = St();
  return s && (!s->keysDown.empty() || s->buttonDown[0] || s->buttonDown[1] || s->buttonDown[2]);
}

int Input::touchCount() {
  const auto* s = St();
  if (!s) return 0;
  const int n = static_cast<int>(s->touches.size());
  return s->multiTouch ? n : std::min(n, 1);
}

Touch Input::GetTouch(int i) {
  // touchCount() is 0 without a system, so past this check St() is not null.
  if (i < 0 || i >= touchCount()) return {};
  return St()->touches[static_cast<size_t>(i)];
}

bool Input::multiTouchEnabled() { return St() ? St()->multiTouch : true; }
void Input::SetMultiTouchEnabled(bool on) {
  if (InputSystem* s = InputSystem::Current()) s->mutableState().multiTouch = on;
}
bool Input::touchSupported() { return St() && St()->touchSeen; }

// The reference points into live state that the next BeginFrame clears; copy the events to keep
// them longer.
const std::vector<InputEvent>& Input::frameEvents() {
  static const std::vector<InputEvent> none;
  return St() ? St()->events : none;
}

void Input::SetPointerSpace(Vector2 points, Vector2 pixels) {
  // Sizes are held at 1 or more so that WindowPointToPixel never divides by zero.
  Space().points = {std::max(points.x, 1.0f), std::max(points.y, 1.0f)};
  Space().pixels = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

Vector2 Input::WindowPointToPixel(float x, float y) {
  const auto& s = Space();
  const float px = x * s.pixels.x / s.points.x;
  // With 540x960 points and 1080x1920 pixels, point (100, 200) becomes (200, 1920 - 400) = (200,
  // 1520).
  const float py = s.pixels.y - y * s.pixels.y / s.points.y;
  return {px, py};
}

Vector2 Input::screenSize() { return Space().pixels; }
