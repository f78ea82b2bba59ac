#pragma once
#include <memory>
#include <string>

struct SDL_Window;

struct WindowOptions {
  int width = 540;  // in window points; portrait by default
  int height = 960;
  std::string title = "pathpaw";
  // No visible window: SDL's offscreen video driver with Mesa's software GL.
  // The same GL ES 3.0 code runs and draws the same pixels.
  bool headless = false;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool fullscreen = false;
};

// The SDL window and its GL ES 3.0 context. F11 toggles full screen; closing
// the window asks the engine to quit; focus and minimising reach components
// as OnApplicationFocus / OnApplicationPause. SDL_VIDEODRIVER=offscreen in
// the environment makes any window headless (ctest sets it).
class Window {
 public:
  // Throws std::runtime_error naming what failed (video driver, window, context).
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in GL pixels (differs from the point size on HiDPI displays).
  int drawableWidth() const;
  int drawableHeight() const;
  // Size in window points, the unit of SDL's mouse coordinates.
  int width() const;
  int height() const;
  void SetSize(int width, int height);
  bool headless() const { return headless_; }
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  bool vsync() const { return vsync_; }
  // Dots per inch of the window's display; 96 when the system does not say.
  float dpi() const;
  const std::string& title() const { return title_; }
  void SetTitle(const std::string& title);
  void MakeCurrent();
  void Swap();
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void OnEvent(const union SDL_Event& e);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string title_;
  bool headless_ = false;
  bool vsync_ = false;
  bool minimized_ = false;
  int listener_ = 0;
};
