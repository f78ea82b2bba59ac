/*
 * Checks how anchors, pivot, anchored position and size delta become a screen rectangle, and how
 * that rectangle follows its parents. Further tests cover reparenting, instantiation, drawing
 * order and loading from documents. Rectangles are read straight after a setter, without a frame
 * in between; a frame is run where the canvas itself has to take up the size of the screen. Most
 * expected values assume a 200 x 200 canvas shown one unit to a pixel, with y counted upwards.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "tests/support/TestContent.h"
#include "tests/ui/UIFixture.h"

TEST_F(UITest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  struct Case {
    const char* what;
    // The size is added to the span between the anchors: stretched over 200 with -20 gives 180,
    // starting at 10. The pivot is the point of the rectangle that the position places: at 0.25 of
    // a width of 40 it lies 10 from the left edge, so a pivot at x = 100 puts that edge at 90.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect want;  // screen pixels
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {75, 90, 50, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 180, 160}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}, {165, 165, 30, 30}},
      {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {40, 40}, {10, 20, 40, 40}},
      {"wide strip", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-100, 30}, {50, 110, 100, 30}},
      {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {40, 10}, {90, 90, 40, 10}},
  };
  Canvas* canvas = MakeCanvas();
  // Lets the canvas take its size from the screen before children are measured against it.
  engine_->RunFrame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = CreateUIObject(c.what, canvas->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.position);
    rt->SetSizeDelta(c.size);
    ExpectRect(rt, c.want);
    EXPECT_NEAR(rt->rect().width, c.want.width, 0.01f);
  }
}

TEST_F(UITest, ChildrenFollowTheirParentsRectangleWhenItChanges) {
  Canvas* canvas = MakeCanvas();
  engine_->RunFrame();
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  RectTransform* prt = Place(panel, {0, 0}, {100, 100});
  GameObject* fill = CreateUIObject("Fill", panel->transform());
  auto* frt = static_cast<RectTransform*>(fill->transform());
  frt->SetAnchors({0, 0}, {1, 1});
  frt->SetSizeDelta({-10, -10});
  GameObject* corner = CreateUIObject("Corner", panel->transform());
  auto* crt = static_cast<RectTransform*>(corner->transform());
  crt->SetAnchors({1, 0}, {1, 0});
  crt->SetSizeDelta({10, 10});
  // The panel covers 50..150, so five units of margin on each side leave 55..145. The corner
  // element is centred on the panel's lower right corner, (150, 50).
  ExpectRect(frt, {55, 55, 90, 90});
  ExpectRect(crt, {145, 45, 10, 10});

  prt->SetSizeDelta({160, 60});
  // The panel now covers 20..180 by 70..130, and both children follow with no call on them.
  ExpectRect(frt, {25, 75, 150, 50});
  ExpectRect(crt, {175, 65, 10, 10});
  // Only the place on screen moved; the offset from the anchor is kept.
  EXPECT_EQ(crt->anchoredPosition(), Vector2(0, 0));

  // The canvas itself changes with the screen: a new, larger window.
  Screen::SetResolution(400, 200, false);
  // The canvas is now 200 x 100 units at scale 2. The 160 x 60 panel becomes 320 x 120 pixels
  // round (200, 100), and the fill loses 10 of them on each side.
  engine_->RunFrame();
  // The scaler fits the 200-wide reference into 400 pixels: everything doubles.
  ExpectRect(frt, {50, 50, 300, 100});
}

TEST_F(UITest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPlaceAsAsked) {
  Canvas* canvas = MakeCanvas();
  engine_->RunFrame();
  GameObject* left = CreateUIObject("Left", canvas->transform());
  Place(left, {-50, 0}, {80, 80});
  GameObject* right = CreateUIObject("Right", canvas->transform());
  Place(right, {50, 0}, {80, 80});
  GameObject* item = CreateUIObject("Item", left->transform());
  RectTransform* irt = Place(item, {10, 0}, {20, 20});
  ExpectRect(irt, {50, 90, 20, 20});

  // True keeps the place on screen. The item's centre stays at x = 60, and the new parent's centre
  // is at 150, so the offset becomes 60 - 150 = -90.
  irt->SetParent(right->transform(), true);
  ExpectRect(irt, {50, 90, 20, 20});
  EXPECT_NEAR(irt->anchoredPosition().x, -90.0f, 1e-4f);

  // False keeps the offset of -90 instead. From the left parent's centre at 50 that puts the
  // item's centre at -40, and so its left edge at -50.
  irt->SetParent(left->transform(), false);
  EXPECT_NEAR(irt->anchoredPosition().x, -90.0f, 1e-4f);
  ExpectRect(irt, {-50, 90, 20, 20});

  // Writing the local position moves the anchored position with it.
  irt->SetLocalPosition({5, 7, 0});
  // The two are equal here because the anchors and both pivots are centred; with other anchors
  // they would differ.
  EXPECT_EQ(irt->anchoredPosition(), Vector2(5, 7));
}

TEST_F(UITest, InstantiatedElementTakesItsPlaceInTheNewParent) {
  Canvas* canvas = MakeCanvas();
  engine_->RunFrame();
  GameObject* small = CreateUIObject("Small", canvas->transform());
  Place(small, {-50, 0}, {40, 40});
  GameObject* big = CreateUIObject("Big", canvas->transform());
  Place(big, {50, 0}, {100, 100});
  GameObject* cell = CreateUIObject("Cell", small->transform());
  auto* crt = static_cast<RectTransform*>(cell->transform());
  // Hung from the parent's top left corner, so parents of different size and position give it
  // different places.
  crt->SetAnchors({0, 1}, {0, 1});
  crt->SetPivot({0, 1});
  crt->SetAnchoredPosition({5, -5});
  crt->SetSizeDelta({10, 10});

  GameObject* copy = Instantiate(cell, big->transform());
  engine_->RunFrame();
  auto* copyRt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(copyRt, nullptr);
  // The copy keeps its offset from the anchor and not the original's place on screen.
  EXPECT_EQ(copyRt->anchoredPosition(), Vector2(5, -5));
  // Top-left of Big is (100, 150).
  ExpectRect(copyRt, {105, 135, 10, 10});
}

TEST_F(UITest, SiblingOrderDecidesWhatDrawsAndIsHitOnTop) {
  Canvas* canvas = MakeCanvas();
  Image* red = MakeImage(canvas->transform(), "Red", {0, 0}, {100, 100}, Color::red());
  Image* green = MakeImage(canvas->transform(), "Green", {0, 0}, {100, 100}, Color::green());
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 255, 0)));
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll({100, 100}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.Get(), green->gameObject());

  // Later siblings are drawn over earlier ones, so red moves to the top of both the picture and
  // the hit list.
  red->transform()->SetAsLastSibling();
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(255, 0, 0)));
  EventSystem::current()->RaycastAll({100, 100}, hits);
  EXPECT_EQ(hits[0].gameObject.Get(), red->gameObject());

  // Index 0 is the first sibling, which is drawn first and so ends up underneath.
  red->transform()->SetSiblingIndex(0);
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 255, 0)));
}

TEST_F(UITest, CanvasesDrawBySortingOrder) {
  // Created before the other canvas on purpose: if creation order decided, it would lie
  // underneath.
  Canvas* front = MakeCanvas({200, 200}, 0, 5);
  Canvas* back = MakeCanvas({200, 200}, 0, -1);
  MakeImage(front->transform(), "Front", {0, 0}, {50, 50}, Color::blue());
  MakeImage(back->transform(), "Back", {0, 0}, {100, 100}, Color::red());
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), Color32(0, 0, 255)));
  // x = 60 is on the red square, 50..150, but left of the blue one, 75..125, so the lower canvas
  // shows.
  EXPECT_TRUE(Near(img.at(60, 100), Color32(255, 0, 0)));
  // -5 is below the other canvas's -1, which reverses the two.
  front->SetSortingOrder(-5);
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(255, 0, 0)));
}

TEST(UIDocumentTest, RectTransformsAndCanvasesComeFromDocuments) {
  TestContent content;
  content.Write("settings/build.json", R"({"scenes": []})");
  content.Write("Ui/Panel.json", R"({
    "name": "Root",
    "transform": {"type": "RectTransform"},
    "components": [{"type": "Canvas", "sortingOrder": 3},
                   {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                    "referenceResolution": [100, 100], "matchWidthOrHeight": 1}],
    "children": [{
      "name": "Bar",
      "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                    "anchoredPosition": [0, -10], "sizeDelta": [-20, 15]},
      "components": [{"type": "Image", "color": "#FF0000", "imageType": "Filled", "fillAmount": 0.5}]
    }]
  })");
  Engine e(EngineOptions{content.root(), nullptr});
  // Both registrations come before the load, since the document names its components by type.
  RegisterRenderComponents();
  RegisterUIComponents();
  auto tmpl = e.assets().Load<TemplateAsset>("Ui/Panel");
  ASSERT_TRUE(tmpl) << e.assets().lastError();
  GameObject* root = Instantiate(tmpl->root());
  e.RunFrame();
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), 3);
  // Without a window the screen is 540 x 960; matching the height gives 9.6.
  EXPECT_NEAR(canvas->scaleFactor(), 9.6f, 1e-4f);
  auto* bar = dynamic_cast<RectTransform*>(root->transform()->Find("Bar"));
  ASSERT_NE(bar, nullptr);
  // 100 reference units tall, 56.25 wide; the bar spans the width less 20, 15 tall, 10 below the top.
  const Rect r = bar->worldRect();
  // The width is 540 / 9.6 = 56.25 units, so the bar is 36.25 * 9.6 = 348 pixels wide. Its fill
  // amount of 0.5 limits what is drawn and leaves the rectangle whole.
  EXPECT_NEAR(r.width, (56.25f - 20) * 9.6f, 0.05f);
  EXPECT_NEAR(r.height, 15 * 9.6f, 0.05f);
  // The pivot is on the bar's top edge, so the position of -10 puts that edge 96 pixels below the
  // top, at 864.
  EXPECT_NEAR(r.yMax(), 960 - 10 * 9.6f, 0.05f);
  auto* img = bar->GetComponent<Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->type(), ImageType::Filled);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
}
