#include "engine/render/GraphicsDevice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

void GraphicsDevice::OnContextCreated() { current_ = ++lastGeneration_; }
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
