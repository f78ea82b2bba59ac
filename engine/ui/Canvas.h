#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector2.h"

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
ENUM_NAMES(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
           {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {RenderMode::WorldSpace, "WorldSpace"});

// The root of a tree of UI elements, drawn over the cameras' image. A root
// canvas in a screen-space mode covers the screen: its rectangle is the
// screen size divided by scaleFactor, scaled back up by scaleFactor, so its
// world units are screen pixels. Canvases draw in ascending sortingOrder
// (ties in the order they were enabled); within a canvas, elements draw in
// hierarchy order, later siblings on top. A canvas below another is part of
// it unless it sets overrideSorting.
//
// Both screen-space modes are drawn as an overlay; a world-space canvas is
// placed by its own transform and drawn the same way, in screen pixels.
class Canvas : public Behaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  // Screen pixels per canvas unit; set by a CanvasScaler on the same object.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f > 0.0f ? f : 1.0f; }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

  // A root draws and sorts on its own: no canvas above it, or overrideSorting.
  bool isRootCanvas() const;
  // No canvas above it: a screen-space one of these is fitted to the screen.
  bool isTopLevel() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  // The root canvas's sortingOrder, or this one's when it sorts on its own.
  int renderOrder() const;

  // Places a root screen-space canvas over a screen of this many pixels.
  void FitToScreen(Vector2 screenPixels);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Enabled root canvases on active objects, in drawing order.
  static std::vector<Canvas*> RootCanvases();
  static void RootCanvases(std::vector<Canvas*>& out);  // into a list kept by the caller
  // Every enabled canvas on an active object, in the order they were enabled.
  static std::vector<Canvas*> All();
  static void All(std::vector<Canvas*>& out);

  template <class F>
  static void Fields(F& f) {
    f.Add("renderMode", &Canvas::renderMode_);
    f.Add("sortingOrder", &Canvas::sortingOrder_);
    f.Add("overrideSorting", &Canvas::overrideSorting_);
    f.Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
  }

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
};
