#pragma once
#include <filesystem>

// Writes the screen as PNG: the frame being drawn if rendering has not yet
// happened this frame, else the next one. A relative path is taken as it is
// (from the working directory); callers that keep screenshots in the data
// folder pass a path inside it. Logs an error when no renderer runs.
class ScreenCapture {
 public:
  static void CaptureScreenshot(const std::filesystem::path& file);
};
