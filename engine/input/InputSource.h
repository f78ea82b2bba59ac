#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

// When a source is polled: the engine frame (Time.frameCount, 1 on the
// first frame), real seconds since start, and the screen size in pixels.
struct InputPollTime {
  long long frame = 0;
  double seconds = 0.0;
  Vector2 screenSize;
};

// Where input comes from: SDL's events, or a script of timed events.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events of this frame, in the order they happened.
  virtual void Poll(const InputPollTime& now, std::vector<InputEvent>& out) = 0;
  // True once a finite source (a script) has delivered everything.
  virtual bool finished() const { return false; }
};
