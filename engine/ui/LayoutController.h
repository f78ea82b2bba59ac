#pragma once

// A component that sets the sizes and positions of rectangles: its own
// (ILayoutSelfController, such as a content size fitter) or its children's
// (layout groups). The layout pass calls horizontal first, then vertical,
// parents before children.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

class ILayoutSelfController : public ILayoutController {};
