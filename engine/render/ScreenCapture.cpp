/*
 * Hands a screenshot request and its callback to the running renderer, or logs an error and
 * reports failure at once.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, std::function<void(bool)> done) {
  if (RenderSystem* r = RenderSystem::Current()) {
    r->RequestScreenshot(file, std::move(done));
    return;
  }
  Log::Error("ScreenCapture.CaptureScreenshot: no renderer is running");
  if (done) done(false);
}
