#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Color32.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

class Camera;
class RenderTexture;

// A finished frame read back from the GPU: bottom row first.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
  bool empty() const { return pixels.empty(); }
  // (0, 0) is the bottom-left pixel; outside the image: transparent black.
  Color32 at(int x, int y) const;
};

// The frame's drawing, plugged into the engine: owns the window and its GL
// context. Each frame: cameras (target-texture cameras first, then by
// depth), then the canvas hooks (UI) in screen pixels, then the overlay pass
// (OnGUI), then captures, then the buffer swap. At a render scale the frame
// is drawn at Screen's resolution and stretched to the window.
//
//   Engine e(...);
//   RegisterRenderComponents();
//   e.AddSystem<InputSystem>();                          // or a script source
//   auto& render = e.AddSystem<RenderSystem>(WindowOptions{.headless = true});
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(const WindowOptions& options = {});
  ~RenderSystem() override;
  static RenderSystem* Current();

  Window& window() { return *window_; }
  Batch2D& batch() { return batch_; }

  void PollInput() override;
  void Render() override;
  void EndOfFrame() override;

  // Draws one camera now into its target (or the screen target). A camera
  // with image effects draws into a temporary target first; its effects then
  // pass the image on, the last one into the camera's own target.
  void RenderCamera(Camera& camera);
  // RenderCamera with every draw using material.
  void RenderCameraReplaced(Camera& camera, Material* material);
  // Binds the screen target with the viewport of the camera whose effects
  // are running (the whole screen otherwise): Graphics::Blit to null.
  void BindEffectDestination();

  // UI canvases: called after the cameras with the batch set to screen pixels
  // (origin bottom-left), lower order first. Returns an id for RemoveCanvasHook.
  using CanvasHook = std::function<void(Batch2D&)>;
  int AddCanvasHook(int order, CanvasHook hook);
  void RemoveCanvasHook(int id);
  // Called for each camera after its renderers, in its world space (world-space canvases).
  using CameraHook = std::function<void(RenderContext&)>;
  int AddCameraHook(int order, CameraHook hook);
  void RemoveCameraHook(int id);

  // Reads the next rendered frame back (before the swap); see capturedFrame().
  void RequestFrameCapture() { captureNext_ = true; }
  const FrameImage& capturedFrame() const { return captured_; }
  // Writes the next rendered frame to a PNG file; done (if set) hears
  // whether it was written, once that frame has been drawn.
  using ScreenshotDone = std::function<void(bool written)>;
  void RequestScreenshot(std::filesystem::path file, ScreenshotDone done = {});

  // Counters of the last rendered frame.
  const RenderStats& lastFrameStats() const { return lastStats_; }
  // Frames that have reached the window so far.
  long long presentedFrames() const { return presentedFrames_; }

  // At most one frame is in flight: each frame ends with a fence, and the
  // next one, once recorded, waits for it before it is handed over (the GPU
  // draws one frame while the next is built). Without the wait a software
  // rasteriser queues frames (and their vertex uploads) without bound.
  // Render() calls this, as does a camera drawn outside it; it is cheap
  // when nothing is pending.
  void WaitForPreviousFrame();
  // Frames whose fence was set and not yet waited for (0 or 1).
  int framesInFlight() const { return frameFence_ ? 1 : 0; }
  // Fences waited for so far: one for every frame handed over after the first.
  long long waitedFences() const { return waitedFences_; }
  // Time the last frame spent waiting for the one before it.
  double lastFenceWaitSeconds() const { return lastFenceWait_; }

 private:
  struct Hook {
    int id, order;
    CanvasHook canvas;
    CameraHook camera;
  };
  void BindScreenTarget();
  void RenderCameraWithEffects(Camera& camera);
  void RunCanvasHooks();
  void RunOverlay();
  void Capture();
  void ApplySettings();
  void EndFrameFence();
  void DropFence();

  std::unique_ptr<Window> window_;
  Batch2D batch_;
  std::shared_ptr<RenderTexture> scaledTarget_;
  uint32_t screenFramebuffer_ = 0;
  std::vector<Hook> canvasHooks_, cameraHooks_;
  int nextHookId_ = 1;
  bool captureNext_ = false;
  FrameImage captured_;
  struct PendingScreenshot {
    std::filesystem::path file;
    ScreenshotDone done;
  };
  std::vector<PendingScreenshot> screenshots_;
  RenderStats lastStats_;
  long long presentedFrames_ = 0;
  std::chrono::steady_clock::time_point lastFrameEnd_;
  float dpi_ = 96.0f;
  bool inFrame_ = false;  // in Render(), which waits at its end
  long long waitedFences_ = 0;
  void* frameFence_ = nullptr;  // GLsync of the last frame, until waited for
  double lastFenceWait_ = 0.0;
  Camera* effectSource_ = nullptr;  // the camera drawing the source of its effects
  std::optional<Rect> effectViewport_;
  Material* replacement_ = nullptr;
};
