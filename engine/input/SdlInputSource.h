#pragma once
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;

// Mouse, finger and key events from SDL's queue (read through EventPump).
// Window points become render pixels through Input::WindowPointToPixel.
// Key repeats are not new presses.
class SdlInputSource : public InputSource {
 public:
  SdlInputSource();
  ~SdlInputSource() override;
  void Poll(const InputPollTime& now, std::vector<InputEvent>& out) override;
  // Translates one SDL event (false when it is not input).
  static bool Translate(const SDL_Event& e, Vector2 screenSize, InputEvent& out);

 private:
  std::vector<InputEvent> pending_;
  int listener_ = 0;
};
