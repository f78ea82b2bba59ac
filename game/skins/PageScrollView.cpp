/*
 * Turns the end of a drag or a button press into a target page, then moves the content there over
 * time and reports the arrival. Awake must run first: it measures the page width that every
 * position is computed from. Two indexes are kept: prevPageIndex_ is the page last aimed at,
 * prevPageIndexLate_ the page last reached. A touch cancels the running slide, so the two can
 * differ until the next arrival or jump.
 */
#include "game/skins/PageScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "game/toolkit/TimedCallExtensions.h"

namespace {
void SetShown(const Ref<Button>& b, bool shown) {
  if (Button* button = b.Get()) button->gameObject()->SetActive(shown);
}
}  // namespace

int PageScrollView::NearestPage(float contentX, float width) {
  // Written as a negated test so that a NaN width also gives page 0.
  if (!(width > 0.0f) || !std::isfinite(contentX)) return 0;
  const double x = static_cast<double>(contentX) / static_cast<double>(width);
  double r = std::round(x);
  // std::round takes halves away from zero, so they are redone on half the value: content x -250
  // at width 100 gives -2.5, then 2 * round(-1.25) = -2, which is page 2.
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  // Far outside any real content; keeps the conversion defined.
  r = std::clamp(r, -1.0e6, 1.0e6);
  return -static_cast<int>(r);
}

void PageScrollView::Awake() {
  ScrollRect::Awake();
  RectTransform* c = content();
  GridLayoutGroup* grid = c ? c->GetComponent<GridLayoutGroup>() : nullptr;
  if (grid) {
    pageWidth_ = grid->cellSize().x + grid->spacing().x;
  } else {
    // Content error: without the grid the page width is unknown; the view's
    // own width is what a page would be.
    RectTransform* view = viewRect();
    pageWidth_ = view ? view->rect().width : 0.0f;
    Log::Error(gameObject()->path() + ": PageScrollView content has no GridLayoutGroup; pages are the view's width");
  }
  if (Button* prev = prevButton.Get()) {
    prev->gameObject()->SetActive(prevPageIndex_ > 0);
    // Counts from the page last reached, so a second press during a slide aims at the same page
    // again instead of one further.
    prev->onClick().AddListener([this] { ChangePage(prevPageIndexLate_ - 1); });
  }
  if (Button* next = nextButton.Get()) next->onClick().AddListener([this] { ChangePage(prevPageIndexLate_ + 1); });
}

int PageScrollView::PageCount() const {
  RectTransform* c = content();
  return c ? static_cast<int>(c->childCount()) : 0;
}

int PageScrollView::RestingPage() const {
  return IsSliding() ? prevPageIndex_ : ClampPage(NearestPage(ContentX(), pageWidth_));
}

int PageScrollView::ClampPage(int pageIndex) const {
  // A view without pages rests on page 0.
  const int last = std::max(0, PageCount() - 1);
  return std::clamp(pageIndex, 0, last);
}

float PageScrollView::ContentX() const {
  RectTransform* c = content();
  return c ? c->anchoredPosition().x : 0.0f;
}

void PageScrollView::SetContentX(float x) {
  if (RectTransform* c = content()) {
    Vector2 p = c->anchoredPosition();
    p.x = x;
    c->SetAnchoredPosition(p);
  }
}

bool PageScrollView::IsSliding() const {
  return slide_ && Engine::HasCurrent() && Engine::Current().routines().IsRunning(slide_);
}

void PageScrollView::StopSlide() {
  TimedCallExtensions::SafeStopRoutine(this, slide_);
  slide_ = {};
}

void PageScrollView::ShowButtons(int page) {
  SetShown(prevButton, page > 0);
  // With no pages this compares 0 with -1, so both buttons are hidden.
  SetShown(nextButton, page < PageCount() - 1);
}

void PageScrollView::ChangePage(int pageIndex) {
  const int page = ClampPage(pageIndex);
  const float destX = -static_cast<float>(page) * pageWidth_;
  const float from = ContentX();
  if (from != destX) {
    StopSlide();
    // The time shrinks with the distance left: at 0.2 s per page and a width of 400, the last 100
    // pixels take 0.05 s.
    const float seconds = pageWidth_ > 0.0f ? duration * std::fabs(from - destX) / pageWidth_ : 0.0f;
    slide_ = TimedCallExtensions::CallLerpRealtime(
        this, seconds,
        [this, from, destX](float t) {
          // The slide owns the position: no spring-back or inertia of the base view meanwhile.
          StopMovement();
          // Squaring t makes the slide start slowly: at t = 0.5 it has covered a quarter of the
          // way. The cap prevents an overshoot.
          SetContentX(from + std::min(t * t, 1.0f) * (destX - from));
        },
        [this, page] {
          // Cleared before the listeners run, so one that asks IsSliding is told the view is at
          // rest.
          slide_ = {};
          StopMovement();
          prevPageIndexLate_ = page;
          ShowButtons(page);
          onPageChanged.Invoke(page);
        });
  }
  // Set as soon as the slide starts, so RestingPage can name the target while the content is still
  // moving.
  prevPageIndex_ = page;
}

void PageScrollView::ImmediateChangePage(int pageIndex) {
  const int page = ClampPage(pageIndex);
  const float destX = -static_cast<float>(page) * pageWidth_;
  if (ContentX() != destX) {
    // A slide left running would move the content away from the new position on its next step.
    StopSlide();
    SetContentX(destX);
  }
  ShowButtons(page);
  prevPageIndex_ = prevPageIndexLate_ = page;
}

void PageScrollView::OnInitializePotentialDrag(PointerEventData& eventData) {
  ScrollRect::OnInitializePotentialDrag(eventData);
  // A finger landing on a cell reaches the view here rather than through
  // OnPointerDown; it stops the slide just the same.
  StopSlide();
}

void PageScrollView::OnPointerDown(PointerEventData& eventData) {
  ScrollRect::OnPointerDown(eventData);
  StopSlide();
}

void PageScrollView::OnEndDrag(PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  StopMovement();
  int page = NearestPage(ContentX(), pageWidth_);
  const float moved = eventData.delta.x;
  // Moving right uncovers the page before: released nearest page 2, a last movement of 8 gives
  // page 1 and -8 gives page 3. A step past either end is clamped in ChangePage.
  if (page == prevPageIndex_ && std::fabs(moved) >= FlickPixels) page = moved >= 0.0f ? page - 1 : page + 1;
  ChangePage(page);
}
