/*
 * Builds small UI trees by hand and calls the component handlers directly, checking the state they
 * leave behind. One test follows a horizontal drag from begin through move to end; the other fills
 * a hidden dialog and expects it to appear.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"
#include "game/toolkit/PurchaseInfomationDialog.h"
#include "game/toolkit/ScrollViewWrap.h"
#include "game/toolkit/ToolkitModule.h"
#include "tests/toolkit/ToolkitWorld.h"

// No renderer: the handlers are driven as the event system would drive them.
namespace {
class UiUtilities : public ToolkitWorld {
 protected:
  // The base constructor has already built the engine when this body runs, and registration is
  // done before a test adds its first component.
  UiUtilities() {
    RegisterUIComponents();
    RegisterToolkitComponents();
  }
};
}  // namespace

TEST_F(UiUtilities, ScrollViewWrapTellsWhileADragMovesIt) {
  GameObject* canvas = CreateUIObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* viewRt = static_cast<RectTransform*>(CreateUIObject("View", canvas->transform())->transform());
  viewRt->SetSizeDelta({200, 100});
  auto* scroll = viewRt->gameObject()->AddComponent<ScrollViewWrap>();
  auto* content = static_cast<RectTransform*>(CreateUIObject("Content", viewRt)->transform());
  // The anchors stretch the content over the view's full height, which is why its height delta is
  // 0. Its width of 600 against the view's 200 leaves 400 units to scroll.
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({600, 0});
  scroll->SetContent(content);
  scroll->SetVertical(false);
  // Content and axis are set before this frame, so the drag starts on a view that has run once
  // with its final setup.
  Frames(1);

  PointerEventData e;
  e.position = e.pressPosition = {150, 100};
  EXPECT_FALSE(scroll->IsScroll());
  scroll->OnBeginDrag(e);
  EXPECT_TRUE(scroll->IsScroll());
  EXPECT_TRUE(scroll->dragging());  // the scroll view's own handling ran first
  // The delta matches the move from x = 150 to 110. The check below asks only for more than 10
  // units of leftward travel, so it does not pin the exact distance.
  e.delta = {-40, 0};
  e.position = {110, 100};
  scroll->OnDrag(e);
  EXPECT_LT(content->anchoredPosition().x, -10.0f);
  EXPECT_TRUE(scroll->IsScroll());
  scroll->OnEndDrag(e);
  EXPECT_FALSE(scroll->IsScroll());
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(UiUtilities, PurchaseInformationShowsItselfWithBothTexts) {
  GameObject* panel = CreateUIObject("Purchase");
  Text* title = CreateUIObject("Title", panel->transform())->AddComponent<Text>();
  Text* explanation = CreateUIObject("Explanation", panel->transform())->AddComponent<Text>();
  auto* dialog = panel->AddComponent<PurchaseInfomationDialog>();
  dialog->titleText = title;
  dialog->explanationText = explanation;
  // Hiding the panel first makes the activeSelf check meaningful: only the update call can have
  // turned it on again.
  panel->SetActive(false);
  dialog->OnUpdateInfomation("No ads", "Removes the banner and the pauses between stages.");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(title->text(), "No ads");
  EXPECT_EQ(explanation->text(), "Removes the banner and the pauses between stages.");
}
