/*
 * Drains SDL's event queue and hands the events to registered listeners. Pump compares the
 * engine's frame count with the last one pumped and returns if they match; otherwise PumpNow polls
 * and Dispatch delivers. All state sits in one function-local static.
 */
#include "engine/input/EventPump.h"

#include <SDL2/SDL.h>

#include <map>

#include "engine/core/Engine.h"

namespace {
struct PumpState {
  std::map<int, EventPump::Listener> listeners;
  int nextId = 1;
  long long lastFrame = -1;
};
PumpState& State() {
  static PumpState s;
  return s;
}
}  // namespace

int EventPump::AddListener(Listener l) {
  auto& s = State();
  s.listeners[s.nextId] = std::move(l);
  return s.nextId++;
}

void EventPump::RemoveListener(int id) { State().listeners.erase(id); }

void EventPump::Dispatch(const SDL_Event& e) {
  // A listener may add or remove listeners: walk a copy of the ids.
  std::vector<int> ids;
  for (auto& [id, _] : State().listeners) ids.push_back(id);
  for (int id : ids) {
    // Looked up again because an earlier listener may have removed this one; a listener added
    // meanwhile first hears the next event.
    auto it = State().listeners.find(id);
    if (it != State().listeners.end()) it->second(e);
  }
}

void EventPump::ResetFrameGuard() { State().lastFrame = -1; }

void EventPump::PumpNow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Dispatch(e);
}

void EventPump::Pump() {
  auto& s = State();
  // With no engine there is no frame to compare, so each call drains the queue.
  if (Engine::HasCurrent()) {
    long long frame = Engine::Current().time().frameCount;
    if (frame == s.lastFrame) return;
    s.lastFrame = frame;
  }
  PumpNow();
}
