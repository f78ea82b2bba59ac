/*
 * Owns an SDL window with its GL ES context and turns SDL events into engine state. The
 * constructor goes through a fixed order: video driver, GL attributes, window, context, graphics
 * device, then the event listener; the destructor undoes the last steps in reverse. Once
 * registered, OnEvent passes on quit, focus and pause changes and handles the full screen key.
 * Size queries ask SDL each time, so nothing cached can go stale after a resize.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventPump.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

namespace {
bool EnvSaysOffscreen() {
  const char* d = std::getenv("SDL_VIDEODRIVER");
  return d && std::strcmp(d, "offscreen") == 0;
}
}  // namespace

Window::Window(const WindowOptions& o) : title_(o.title) {
  headless_ = o.headless || EnvSaysOffscreen();
  // The hint is read when the video subsystem starts, so it has to be set before
  // SDL_InitSubSystem.
  if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video") + (headless_ ? " (offscreen driver)" : "") + ": " +
                             SDL_GetError());
  // One extra hold on the GL library keeps it loaded when windows close.
  static const bool glLibrary = SDL_GL_LoadLibrary(nullptr) == 0;
  // The static is initialised once per process, so later windows reuse the first result; a failed
  // preload is only logged, and creation carries on.
  if (!glLibrary) Log::Warning(std::string("GL library preload failed: ") + SDL_GetError());
  // SDL applies these attributes to windows and contexts created afterwards, so they must come
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (headless_) flags |= SDL_WINDOW_HIDDEN;
  // Sizes are raised to at least 1, so a zero or negative option still asks for a usable window.
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(o.width, 1),
                             std::max(o.height, 1), flags);
  if (!window_) {
    throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The message is copied before the window is destroyed, because later SDL calls can overwrite
    // it. The window is freed by hand since a constructor that throws never gets its destructor
    // run.
    std::string err = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot create a GL ES 3.0 context: " + err);
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Called once the new context is current, so the device code can issue GL calls.
  GraphicsDevice::OnContextCreated();
  // vsync_ records what was obtained, not what was asked for: it stays false when headless or when
  // the driver refuses the interval.
  vsync_ = o.vsync && !headless_ && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync || headless_) SDL_GL_SetSwapInterval(0);
  listener_ = EventPump::AddListener([this](const SDL_Event& e) { OnEvent(e); });
  Log::Debug(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() + ")");
}

Window::~Window() {
  // Unregistered first, since the listener captures this and must not outlive the window.
  EventPump::RemoveListener(listener_);
  // The device is told while the context still exists; deleting the context comes after.
  GraphicsDevice::OnContextDestroyed();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL video stays up for the rest of the process: the GL driver is loaded
  // once (a later window starts fast), and is not unloaded while the memory
  // it keeps is still in use.
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}
int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}
void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1)); }

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also holds
// for the desktop mode SetFullscreen uses.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("full screen switch failed: ") + SDL_GetError());
}

float Window::dpi() const {
  float d = 0.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  // The first value asked for is the diagonal DPI; a failed query or a zero result falls through
  // to the default.
  if (display >= 0 && SDL_GetDisplayDPI(display, &d, nullptr, nullptr) == 0 && d > 0.0f) return d;
  return 96.0f;
}

void Window::SetTitle(const std::string& t) {
  title_ = t;
  SDL_SetWindowTitle(window_, t.c_str());
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::OnEvent(const SDL_Event& e) {
  // Events can arrive while no engine is current, and they are then dropped.
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  switch (e.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, otherwise holding F11 would flip the mode over and over.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      // Every listener may see events of other windows, so those with a different id are left
      // alone.
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
#ifdef __EMSCRIPTEN__
        // A hidden browser tab is the web's background.
        case SDL_WINDOWEVENT_HIDDEN:
#endif
          // The flag makes pausing happen once per minimise, even if a second such event follows.
          if (!minimized_) engine.SetPaused(true);
          minimized_ = true;
          break;
#ifdef __EMSCRIPTEN__
        case SDL_WINDOWEVENT_SHOWN:
#endif
        case SDL_WINDOWEVENT_RESTORED:
          // SDL also sends RESTORED when a maximised window returns to normal size; the flag keeps
          // that from lifting a pause this window did not set.
          if (minimized_) engine.SetPaused(false);
          minimized_ = false;
          break;
        default: break;
      }
      break;
    default:
      break;
  }
}
