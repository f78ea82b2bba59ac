#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

// A horizontal scroll view over a row of equal pages (the content's children,
// laid out by a grid; page i shows at content x = -i * pageWidth). After a
// drag it slides to the nearest page, or one page on after a flick; the
// optional previous and next buttons turn pages; onPageChanged reports the
// page a slide reached. Slides run on real time, so a paused or slowed game
// does not slow them; a pointer going down on the view stops a slide where it is.
class PageScrollView : public ScrollRect {
 public:
  // Seconds per page width of travel.
  float duration = 0.2f;
  Ref<Button> prevButton;
  Ref<Button> nextButton;
  SceneEvent<int> onPageChanged;

  // Pointer movement (pixels, last event of the drag) that turns a release
  // still nearest the current page into a flick.
  static constexpr float FlickPixels = 5.0f;

  SceneEvent<int>& OnPageChanged() { return onPageChanged; }
  // Jumps without animation and without raising onPageChanged.
  void ImmediateChangePage(int pageIndex);

  float pageWidth() const { return pageWidth_; }
  int prevPageIndex() const { return prevPageIndex_; }
  int prevPageIndexLate() const { return prevPageIndexLate_; }
  bool IsSliding() const;
  int PageCount() const;
  // The page the list rests on: during a slide the page it slides to, else
  // the page nearest where the content is (a slide stopped by a tap leaves
  // the list between pages, and prevPageIndex at the page it aimed at).
  int RestingPage() const;
  // The page nearest a content x: halves go to the even page.
  static int NearestPage(float contentX, float pageWidth);

  void Awake() override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;

  template <class F>
  static void Fields(F& f) {
    ScrollRect::Fields(f);
    f.Add("duration", &PageScrollView::duration);
    f.Add("prevButton", &PageScrollView::prevButton);
    f.Add("nextButton", &PageScrollView::nextButton);
    f.Add("onPageChanged", &PageScrollView::onPageChanged);
  }

 private:
  void ChangePage(int pageIndex);
  int ClampPage(int pageIndex) const;
  void ShowButtons(int page);
  void StopSlide();
  void SetContentX(float x);
  float ContentX() const;

  float pageWidth_ = 0.0f;
  int prevPageIndex_ = 0;
  int prevPageIndexLate_ = 0;
  RoutineHandle slide_;
};
