/*
 * Builds events for a program to queue and releases one queued frame per Poll. Tap and PressKey
 * each queue two frames, so the press and the release are seen in different frames.
 */
#include "engine/input/QueuedInputSource.h"

InputEvent QueuedInputSource::Pointer(InputEvent::Type type, Vector2 p, int button) {
  InputEvent e;
  e.type = type;
  e.position = p;
  e.button = button;
  return e;
}

InputEvent QueuedInputSource::Key(InputEvent::Type type, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

void QueuedInputSource::Tap(Vector2 p) {
  using T = InputEvent::Type;
  Push({Pointer(T::PointerMove, p), Pointer(T::PointerDown, p)});
  Push({Pointer(T::PointerUp, p)});
}

void QueuedInputSource::PressKey(KeyCode key) {
  Push({Key(InputEvent::Type::KeyDown, key)});
  Push({Key(InputEvent::Type::KeyUp, key)});
}

void QueuedInputSource::Poll(const InputPollTime&, std::vector<InputEvent>& out) {
  // A frame pushed with no events still uses up one Poll, which makes it a one-frame pause.
  if (frames_.empty()) return;
  out.insert(out.end(), frames_.front().begin(), frames_.front().end());
  frames_.pop_front();
}
