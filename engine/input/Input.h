#pragma once
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The static face of the current InputSystem, read by game code. States are
// those of the frame being run: "Down"/"Up" hold for exactly the frame in
// which the press or release was polled. Without an InputSystem nothing is
// pressed. Button 0 is the primary pointer: the left mouse button, or the
// first finger on a touch screen.
class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();

  // Fingers on the screen; with multi-touch off only the first one.
  static int touchCount();
  static Touch GetTouch(int index);  // a zero touch for a bad index
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  static bool touchSupported();

  // This frame's events in order (the overlay pass replays them).
  static const std::vector<InputEvent>& frameEvents();

  // How SDL window points map to render pixels (the renderer sets this every
  // frame): pixel = point * pixels / points, with y flipped.
  static void SetPointerSpace(Vector2 windowPoints, Vector2 renderPixels);
  static Vector2 WindowPointToPixel(float x, float y);
  static Vector2 screenSize();
};
