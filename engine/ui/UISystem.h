#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/render/Batch2D.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UIMesh.h"

class RenderSystem;
class Selectable;

// Counters of the last UI drawing.
struct UIStats {
  int graphics = 0;   // graphics drawn
  int triangles = 0;
};

// Runs the UI in the frame:
//  - at the start of the frame: canvases take the screen's size and their
//    scalers' factors, and layouts are rebuilt, so code in Update sees them;
//  - after Update (and the frame's routines): colour fades advance, the
//    pointer goes to the current EventSystem (clicks, drags), and controls
//    show state changes (a canvas group turned off above them);
//  - in the render system's canvas hook, after the cameras: canvases and
//    layouts are brought up to date again and every canvas is drawn in screen
//    pixels, lower sortingOrder first.
// RegisterUIComponents adds one to the current engine.
class UISystem : public EngineSystem {
 public:
  UISystem();  // the pointer from the Input facade
  explicit UISystem(std::unique_ptr<PointerInput> pointer);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  static UISystem* Current();
  void SetPointerInput(std::unique_ptr<PointerInput> pointer) { pointer_ = std::move(pointer); }
  PointerInput* pointerInput() const { return pointer_.get(); }

  void PollInput() override;
  void AfterUpdate() override;

  // Screen-space canvases fitted to the screen and scaled, then layouts rebuilt.
  static void UpdateCanvases();
  // The screen size the canvases fit (the render resolution).
  static Vector2 ScreenSize();
  // Draws every canvas into a batch set to screen pixels.
  void DrawCanvases(Batch2D& batch);
  const UIStats& lastStats() const { return stats_; }

 private:
  void Hook();

  std::unique_ptr<PointerInput> pointer_;
  RenderSystem* hooked_ = nullptr;
  int hookId_ = 0;
  UIStats stats_;
  std::vector<CanvasItem> items_;
  std::vector<Selectable*> selectables_;
  UIMesh mesh_;
  std::vector<Vertex2D> vertices_;
};
