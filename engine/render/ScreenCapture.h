#pragma once
#include <filesystem>
#include <functional>

// Writes the screen as PNG: the frame being drawn if rendering has not yet
// happened this frame, else the next one. A relative path is taken as it is
// (from the working directory); callers that keep screenshots in the data
// folder pass a path inside it. Logs an error when no renderer runs. done,
// if set, hears whether the file was written (at once without a renderer).
class ScreenCapture {
 public:
  static void CaptureScreenshot(const std::filesystem::path& file, std::function<void(bool written)> done = {});
};
