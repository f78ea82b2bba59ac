/*
 * Checks where layout groups and size fitters put their children, in screen pixels with y counted
 * upwards. Each test builds a parent with a group, adds children and runs a frame, in which the
 * layout is worked out, before it compares rectangles. After a group's settings change, another
 * frame has to run before the children are checked again.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UIFixture.h"

namespace {
// The size matters only where the group leaves it alone; a group that controls its children
// overwrites it.
std::vector<RectTransform*> Children(GameObject* parent, int n, Vector2 size = {10, 10}) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < n; ++i) {
    GameObject* c = CreateUIObject("Item" + std::to_string(i), parent->transform());
    auto* rt = static_cast<RectTransform*>(c->transform());
    rt->SetSizeDelta(size);
    out.push_back(rt);
  }
  return out;
}
}  // namespace

TEST_F(UITest, GridPlacesCellsBySizeSpacingPaddingAndCorner) {
  Canvas* canvas = MakeCanvas();
  GameObject* panel = CreateUIObject("Grid", canvas->transform());
  Place(panel, {0, 0}, {200, 200});  // screen 0..200 both ways
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({40, 30});
  grid->SetSpacing({10, 5});
  // The order is left, right, top, bottom, as the rectangles below show: the first cell starts 5
  // from the left and 8 below the top.
  grid->SetPadding({5, 0, 8, 0});
  auto items = Children(panel, 5);
  engine_->RunFrame();
  // 200 wide less 5 of padding fits 4 columns of 40 (190 with the spacing): a row of 4, then 1.
  ExpectRect(items[0], {5, 200 - 8 - 30, 40, 30});
  // The third column starts at 5 + 2 * 50 = 105, and the top row at 200 - 8 - 30 = 162.
  ExpectRect(items[2], {105, 162, 40, 30});
  ExpectRect(items[3], {155, 162, 40, 30});
  ExpectRect(items[4], {5, 200 - 8 - 30 - 5 - 30, 40, 30});

  grid->SetStartCorner(GridCorner::UpperRight);
  engine_->RunFrame();
  // The block of four columns still covers 5..195 and only the order within it turns round. The
  // first cell therefore starts at 5 + 3 * 50 = 155 and does not touch the panel's edge at 200.
  ExpectRect(items[0], {155, 162, 40, 30});
  ExpectRect(items[4], {155, 127, 40, 30});

  grid->SetStartCorner(GridCorner::UpperLeft);
  grid->SetConstraint(GridConstraint::FixedRowCount);
  // A fixed row count outranks the panel's width: the fifth cell runs from 205 to 245, past the
  // edge at 200.
  grid->SetConstraintCount(1);
  engine_->RunFrame();
  // One row: cell i starts at 5 + 50 i.
  for (int i = 0; i < 5; ++i) ExpectRect(items[i], {5.0f + 50 * i, 162, 40, 30});
  // Five steps of 50 count one spacing too many, hence the 10 taken off: 245.
  EXPECT_FLOAT_EQ(grid->preferredWidth(), 5 + 5 * 50 - 10);
}

TEST_F(UITest, PagesInAFittedGridContentLieOnePageWidthApart) {
  // The arrangement a paged view expects: pages as cells of one row, the
  // content fitted to them, anchored at its left edge.
  Canvas* canvas = MakeCanvas();
  GameObject* view = CreateUIObject("View", canvas->transform());
  Place(view, {0, 0}, {180, 180});
  GameObject* content = CreateUIObject("Content", view->transform());
  auto* crt = static_cast<RectTransform*>(content->transform());
  crt->SetAnchors({0, 0}, {0, 1});
  // With the pivot on the left edge, the width the fitter sets grows to the right and the first
  // page stays put.
  crt->SetPivot({0, 0.5f});
  crt->SetSizeDelta({0, 0});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({180, 180});
  grid->SetSpacing({20, 0});
  grid->SetConstraint(GridConstraint::FixedRowCount);
  grid->SetConstraintCount(1);
  content->AddComponent<ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
  auto pages = Children(content, 3);
  engine_->RunFrame();
  EXPECT_FLOAT_EQ(crt->rect().width, 3 * 180 + 2 * 20);
  const float pageWidth = grid->cellSize().x + grid->spacing().x;
  // The 180-wide view is centred in 200 pixels and so starts at 10; the pages start at 10, 210 and
  // 410.
  for (int i = 0; i < 3; ++i) ExpectRect(pages[i], {10 + pageWidth * i, 10, 180, 180});
  // Moving the content by one page width brings the next page into the view.
  crt->SetAnchoredPosition({-pageWidth, 0});
  ExpectRect(pages[1], {10, 10, 180, 180});
}

TEST_F(UITest, RowsAndColumnsShareSpaceByMinimumPreferredAndFlexibleSizes) {
  Canvas* canvas = MakeCanvas();
  GameObject* row = CreateUIObject("Row", canvas->transform());
  Place(row, {0, 0}, {200, 50});  // screen x 0..200, y 75..125
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->SetSpacing(10);
  h->SetPadding({4, 6, 5, 5});
  // Otherwise the spare width would be spread over the fixed children as well.
  h->SetChildForceExpandWidth(false);
  auto items = Children(row, 3);
  items[0]->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(30);
  auto* flex = items[1]->gameObject()->AddComponent<LayoutElement>();
  flex->SetPreferredWidth(20);
  flex->SetFlexibleWidth(1);
  items[2]->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(40);
  engine_->RunFrame();
  // 200 - 10 padding - 20 spacing - 90 preferred = 80 left, all to the flexible one.
  ExpectRect(items[0], {4, 80, 30, 40});
  // Starts at 4 + 30 + 10 = 44 and is 20 + 80 = 100 wide. The height is the row's 50 less 5 of
  // padding above and below.
  ExpectRect(items[1], {44, 80, 100, 40});
  ExpectRect(items[2], {154, 80, 40, 40});
  // The flexible share is left out: the row asks for 120 although it fills 200.
  EXPECT_FLOAT_EQ(h->preferredWidth(), 10 + 20 + 90);

  // Reversed order; and children keep their own size without control.
  h->SetReverseArrangement(true);
  engine_->RunFrame();
  // The last child now comes first, directly after the left padding, and keeps its own width of
  // 40.
  ExpectRect(items[2], {4, 80, 40, 40});
  h->SetReverseArrangement(false);
  h->SetChildControlWidth(false);
  h->SetChildControlHeight(false);
  // The earlier passes wrote their results into these sizes, so they are set afresh before the
  // group stops controlling them.
  for (RectTransform* rt : items) rt->SetSizeDelta({10, 10});
  engine_->RunFrame();
  // x is 4 + 10 + 10 = 24. The child hangs from the top of the padded row, so y is 125 - 5 - 10 =
  // 110.
  ExpectRect(items[1], {24, 110, 10, 10});
}

TEST_F(UITest, ColumnOfTextsFitsItsContentHeight) {
  Canvas* canvas = MakeCanvas();
  GameObject* column = CreateUIObject("Column", canvas->transform());
  auto* crt = Place(column, {0, 0}, {150, 10});
  auto* v = column->AddComponent<VerticalLayoutGroup>();
  v->SetSpacing(4);
  v->SetChildForceExpandHeight(false);
  // Replaces the height of 10 given above by what the texts need at the column's width.
  column->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
  std::vector<Text*> texts;
  for (const char* s : {"one line", "a longer text that needs to wrap onto more lines", "end"}) {
    GameObject* t = CreateUIObject(s, column->transform());
    auto* text = t->AddComponent<Text>();
    text->SetText(s);
    text->SetFontSize(16);
    texts.push_back(text);
  }
  engine_->RunFrame();
  const float h0 = texts[0]->rectTransform()->rect().height;
  const float h1 = texts[1]->rectTransform()->rect().height;
  EXPECT_GT(h0, 16);
  // At least three lines, with one unit of slack.
  EXPECT_GE(h1, 3 * h0 - 1);  // wrapped at the column's 150 units
  // The 8 is two spacings of 4 between three texts.
  EXPECT_NEAR(crt->rect().height, h0 + h1 + texts[2]->rectTransform()->rect().height + 8, 0.01f);
  EXPECT_FLOAT_EQ(texts[1]->rectTransform()->rect().width, 150);
  // Stacked top to bottom without overlap.
  EXPECT_NEAR(texts[0]->rectTransform()->worldRect().yMin() - 4, texts[1]->rectTransform()->worldRect().yMax(), 0.01f);
}
