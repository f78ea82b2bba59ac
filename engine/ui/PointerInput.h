#pragma once
#include "engine/math/Vector2.h"

// The primary pointer as the UI sees it in one frame, in screen pixels
// (origin bottom left).
struct PointerSample {
  bool present = false;   // a position is known (a mouse, or a finger down)
  bool touch = false;     // a finger: no hovering between touches
  Vector2 position;
  bool held = false;      // down now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  Vector2 scrollDelta;
};

// Where the event system reads the pointer from, once per frame.
class PointerInput {
 public:
  virtual ~PointerInput() = default;
  virtual PointerSample Sample() = 0;
};

// A pointer driven by calls: tests and tools script it frame by frame.
// Press/Release/MoveTo describe the next frame; the edges clear once read.
class ManualPointerInput : public PointerInput {
 public:
  void MoveTo(Vector2 p) {
    state_.present = true;
    state_.position = p;
  }
  void Press(Vector2 p) {
    MoveTo(p);
    state_.held = true;
    state_.pressed = true;
  }
  void Release() {
    state_.held = false;
    state_.released = true;
  }
  void Release(Vector2 p) {
    MoveTo(p);
    Release();
  }
  void Scroll(Vector2 d) { state_.scrollDelta = d; }
  void SetTouch(bool touch) { state_.touch = touch; }
  void Leave() { state_.present = false; }

  PointerSample Sample() override {
    PointerSample s = state_;
    state_.pressed = state_.released = false;
    state_.scrollDelta = {};
    return s;
  }

 private:
  PointerSample state_;
};
