#pragma once
#include <functional>

union SDL_Event;

// The one reader of SDL's event queue. Whoever needs events (the window, the
// SDL input source) listens here; the first Pump() of a frame drains the
// queue and hands every event to every listener, so the order in which the
// engine's systems poll does not matter.
class EventPump {
 public:
  using Listener = std::function<void(const SDL_Event&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Drains the queue once per engine frame (later calls in the frame do nothing).
  static void Pump();
  // Drains it now, whatever the frame.
  static void PumpNow();
  // Forgets which frame was pumped last (a new engine starts counting at 1).
  static void ResetFrameGuard();
  // Delivers one event as if SDL had queued it (tests).
  static void Dispatch(const SDL_Event& e);
};
