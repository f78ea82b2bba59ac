/*
 * Forwards a screenshot path to the current renderer; without one it logs an error and drops the
 * request.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
  if (RenderSystem* r = RenderSystem::Current())
    r->RequestScreenshot(file);
  else
    Log::Error("ScreenCapture.CaptureScreenshot: no renderer is running");
}
