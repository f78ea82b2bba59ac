/*
 * Turns SDL mouse, touch and key events into engine InputEvents. A listener registered with
 * EventPump translates each event it is handed and queues the ones that count as input in
 * pending_. Poll pumps, then hands the queue over in arrival order and empties it. The listener
 * captures this, so the destructor must remove it before the object goes away.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include "engine/input/EventPump.h"
#include "engine/input/Input.h"

namespace {
// Letters and digits are cast straight across, which relies on KeyCode giving them SDL's numeric
// values. Function keys move by their distance from F1, so SDLK_F3 becomes KeyCode::F1 + 2. Other
// keys need a case of their own; None makes Translate drop the key.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(k);  // same letters
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(k);
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_MENU: return KeyCode::Menu;
    default: return KeyCode::None;
  }
}
// SDL numbers the middle button before the right one, so the values are mapped by name. -1 marks
// other buttons, which Translate ignores.
int Button(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }
}  // namespace

SdlInputSource::SdlInputSource() {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    InputEvent ie;
    if (Translate(e, Input::screenSize(), ie)) pending_.push_back(ie);
  });
}

SdlInputSource::~SdlInputSource() { EventPump::RemoveListener(listener_); }

// Writes to out only when it returns true; the position is filled for pointer and touch events,
// the key for key events.
bool SdlInputSource::Translate(const SDL_Event& e, Vector2 screen, InputEvent& out) {
  using T = InputEvent::Type;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = Button(e.button.button);
      if (b < 0) return false;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
      out.button = b;
      out.position = Input::WindowPointToPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    }
    case SDL_MOUSEMOTION:
      out.type = T::PointerMove;
      out.position = Input::WindowPointToPixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;
      KeyCode k = FromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return false;
      out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      out.key = k;
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
      // SDL gives fractions of the window, top-left origin.
      out.position = {e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
      // The finger's id travels in button, so that simultaneous touches can be told apart.
      out.button = static_cast<int>(e.tfinger.fingerId);
      return true;
    default:
      return false;
  }
}

void SdlInputSource::Poll(const InputPollTime&, std::vector<InputEvent>& out) {
  // Pump before copying, so that what the listener queues during the pump is delivered by this
  // poll and not the next.
  EventPump::Pump();
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}
