#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/skins/PageScrollView.h"

// Page dots under a paged view: one dot (a copy of dotTemplate) per page,
// the one the view rests on in onColor. Scene data binds the view's
// onPageChanged to SetPage; after the frame's updates the dots follow where
// the view rests (a jump without an event, a slide stopped between pages).
class PageIndicator : public Behaviour {
 public:
  Ref<PageScrollView> scrollView;
  Ref<Image> dotTemplate;
  Color onColor = Color::white();
  Color offColor{1, 1, 1, 0.4f};

  void SetPage(int page);
  int page() const { return page_; }
  int dotCount() const;

  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("scrollView", &PageIndicator::scrollView);
    f.Add("dotTemplate", &PageIndicator::dotTemplate);
    f.Add("onColor", &PageIndicator::onColor);
    f.Add("offColor", &PageIndicator::offColor);
    f.Method("SetPage", &PageIndicator::SetPage);
  }

 private:
  void Paint();
  int page_ = -1;
};
