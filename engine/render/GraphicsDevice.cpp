#include "engine/render/GraphicsDevice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace {
// The software GL driver frees the memory of each frame's binned scene and
// takes it again the next frame. glibc hands a free top of the heap back to
// the kernel past 128 KiB, so that memory came back as a few hundred fresh
// page faults a frame with 2,000 particles on screen. Keep the heap's top
// (and blocks up to 8 MiB in the heap) instead; the threshold is fixed, as
// the default one only grows after a large block has been freed.
void KeepHeapTop() {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  static const bool once = [] {
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    return true;
  }();
  (void)once;
#endif
}
}  // namespace

void GraphicsDevice::OnContextCreated() {
  current_ = ++lastGeneration_;
  KeepHeapTop();
}
void GraphicsDevice::OnContextDestroyed() { current_ = 0; }

bool GraphicsDevice::CheckError(const char* where) {
  if (!available()) return true;
  bool clean = true;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    clean = false;
    Log::Error(std::string("GL error 0x") + [&] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04X", e);
      return std::string(buf);
    }() + " at " + where);
  }
  return clean;
}
