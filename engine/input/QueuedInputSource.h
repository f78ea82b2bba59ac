#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/input/InputSource.h"

// Events handed in by a program (tests, tools taking screenshots): each
// queued frame's events come out on one Poll, in order; then nothing.
class QueuedInputSource : public InputSource {
 public:
  void Push(std::vector<InputEvent> frame) { frames_.push_back(std::move(frame)); }
  // The pointer moves to p and goes down on the next frame, up the frame
  // after (pixels of the render resolution, origin bottom left).
  void Tap(Vector2 p);
  // The key goes down on the next frame and up the frame after.
  void PressKey(KeyCode key);
  size_t pendingFrames() const { return frames_.size(); }

  void Poll(const InputPollTime& now, std::vector<InputEvent>& out) override;

  static InputEvent Pointer(InputEvent::Type type, Vector2 p, int button = 0);
  static InputEvent Key(InputEvent::Type type, KeyCode key);

 private:
  std::deque<std::vector<InputEvent>> frames_;
};
