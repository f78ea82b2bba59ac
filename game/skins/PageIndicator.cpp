/*
 * Keeps one child object per page and repaints when the page or the count changes; the children
 * themselves are the dots, so another child would count as one.
 */
#include "game/skins/PageIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

int PageIndicator::dotCount() const { return transform()->childCount(); }

void PageIndicator::SetPage(int page) {
  if (page == page_) return;
  page_ = page;
  Paint();
}

void PageIndicator::Paint() {
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (Image* dot = t->GetChild(i)->gameObject()->GetComponent<Image>()) dot->SetColor(i == page_ ? onColor : offColor);
}

void PageIndicator::LateUpdate() {
  PageScrollView* view = scrollView.Get();
  if (!view) return;
  const int pages = view->PageCount();
  // Only a changed page count builds dots; an idle frame does not allocate.
  if (pages != dotCount()) {
    // Removal must be immediate, as the loop counts the children again after each one.
    Transform* t = transform();
    while (t->childCount() > pages) Object::DestroyImmediate(t->GetChild(t->childCount() - 1)->gameObject());
    if (Image* tmpl = dotTemplate.Get())
      while (t->childCount() < pages) Instantiate(tmpl->gameObject(), t)->SetActive(true);
    // New dots need their colour even if the page stays the same, when SetPage returns early.
    Paint();
  }
  SetPage(view->RestingPage());
}
