#pragma once
#include "engine/ui/ScrollRect.h"

// A scroll view that tells whether a drag is moving it right now.
class ScrollViewWrap : public ScrollRect {
 public:
  bool IsScroll() const { return isScroll; }

  void OnBeginDrag(PointerEventData& eventData) override {
    ScrollRect::OnBeginDrag(eventData);
    isScroll = true;
  }
  void OnEndDrag(PointerEventData& eventData) override {
    ScrollRect::OnEndDrag(eventData);
    isScroll = false;
  }

  bool isScroll = false;

  template <class F>
  static void Fields(F& f) {
    ScrollRect::Fields(f);
    f.Add("isScroll", &ScrollViewWrap::isScroll);
  }
};
