// The browser's entry point: the same GameHost as the desktop player, driven
// by the page's animation frames instead of a loop of our own.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/GameHost.h"
#include "engine/core/Time.h"
#include "engine/platform/PersistentStorage.h"

namespace {
std::unique_ptr<GameHost> host;
bool storageReady = false;
bool stopped = false;

// The canvas gets the page's portrait size in device pixels, so text stays
// sharp on a phone; the page's CSS fits it to the screen.
void CanvasSize(int& w, int& h) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), 2.0);
  w = static_cast<int>(std::lround(cssW * ratio));
  h = static_cast<int>(std::lround(cssH * ratio));
  if (w < 64 || h < 64) {
    w = 540;
    h = 960;
  }
}

void Stop(const char* why) {
  std::fprintf(stderr, "pathpaw: %s\n", why);
  stopped = true;
  emscripten_cancel_main_loop();
}

void Frame() {
  if (!storageReady || stopped) return;
  try {
    if (!host) {
      GameHostOptions options;
      CanvasSize(options.width, options.height);
      // "?clock=fixed": every frame 1/60 s, as headless runs, so that a test
      // can play a recorded attempt frame by frame.
      options.frameLocked = EM_ASM_INT({ return new URLSearchParams(location.search).get('clock') === 'fixed'; });
      host = std::make_unique<GameHost>(options);
      host->Boot();
    }
    host->RunFrame();
    if (host->engine().quitRequested()) Stop("quit");
  } catch (const std::exception& e) {
    Stop(e.what());
  }
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void pathpaw_storage_ready() { storageReady = true; }
// For the page and its tests: how many frames the game has run.
EMSCRIPTEN_KEEPALIVE int pathpaw_frame_count() { return host ? static_cast<int>(Time::frameCount()) : 0; }
EMSCRIPTEN_KEEPALIVE void pathpaw_flush_storage() { PersistentStorage::Flush(); }
}

int main() {
  setenv("PATHPAW_DATA_DIR", "/data", 1);
  setenv("PATHPAW_CONTENT_DIR", "/content", 1);
  // The saved record lives in IndexedDB; it is read into memory before the
  // game boots and written back after every save.
  EM_ASM({
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, (err) => {
      if (err) console.error('pathpaw: cannot read saved data from IndexedDB: ' + err);
      Module._pathpaw_storage_ready();
    });
  });
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
