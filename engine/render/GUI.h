#pragma once
#include <memory>

#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class Batch2D;
class Texture;

enum class EventType { MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseDrag = 3, KeyDown = 4, KeyUp = 5, Repaint = 7, Layout = 8, Used = 12 };

// The event of the overlay pass being run. Every frame the pass runs OnGUI
// of every running component once per input event of the frame (in order),
// then once for Layout and once for Repaint. GUI positions are pixels of the
// render resolution with the origin at the TOP left, y down.
class Event {
 public:
  // Null outside the overlay pass.
  static Event* current();
  EventType type() const { return type_; }
  Vector2 mousePosition() const { return mousePosition_; }
  int button() const { return button_; }
  KeyCode keyCode() const { return keyCode_; }
  // Marks the event handled; later OnGUI calls of this pass see Used.
  void Use() { type_ = EventType::Used; }

  Event() = default;
  Event(EventType type, Vector2 mousePosition = {}, int button = 0, KeyCode key = KeyCode::None)
      : type_(type), mousePosition_(mousePosition), button_(button), keyCode_(key) {}
  static void SetCurrent(Event* e);

 private:
  EventType type_ = EventType::Layout;
  Vector2 mousePosition_;
  int button_ = 0;
  KeyCode keyCode_ = KeyCode::None;
};

// Immediate-mode drawing in OnGUI, over everything else. Draws take effect in
// the Repaint event only; the tint `color` starts each event white.
class GUI {
 public:
  static Color color();
  static void SetColor(Color c);
  // The texture stretched over position (GUI pixels, top-left origin), tinted by color.
  static void DrawTexture(const Rect& position, Texture* texture);
  static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture) {
    DrawTexture(position, texture.get());
  }

  // The renderer's side of the pass.
  static void BeginPass(Batch2D* batch, float screenHeight);
  static void EndPass();
};
