/*
 * Checks which elements a pointer position hits and which handlers then get its events. Some tests
 * ask EventSystem::RaycastAll for the ordered hit list. Others send clicks or single pointer steps
 * and look at what a Button listener counted or a Probe recorded. Pointer steps are queued on the
 * fixture's pointer and take effect in the next engine frame, so each step is followed by RunFrame
 * before anything is checked.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/ui/UIFixture.h"

namespace {
// Records the pointer events that reach its object.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
 public:
  // Kept in order of arrival. The tests compare the whole list, so a missing, extra or misplaced
  // event fails, and they clear it between gestures.
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
};
}  // namespace

TEST_F(UITest, ButtonInAScaledCanvasIsHitOnItsScreenRectangleAtTwoWindowSizes) {
  struct Case {
    int width, height;
    // The canvas matches its width, so the scale is width / 400: 200 gives 0.5 and 800 gives 2.
    float scale;  // reference 400 x 800, matching the width
  } cases[] = {{200, 400, 0.5f}, {800, 1600, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Open(c.width, c.height);
    Canvas* canvas = MakeCanvas({400, 800}, 0.0f);
    // 200 x 100 reference units, its centre 100 units right of the canvas centre.
    Image* img = MakeImage(canvas->transform(), "Button", {100, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    engine_->RunFrame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);

    // Screen centre and half sizes of the button in pixels. At 200 x 400 the centre is (150, 200)
    // and the half sizes are 50 and 25, so the rectangle starts at (100, 175) and measures 100 x
    // 50.
    const float cx = c.width * 0.5f + 100 * c.scale, cy = c.height * 0.5f;
    const float hw = 100 * c.scale, hh = 50 * c.scale;
    ExpectRect(img->rectTransform(), {cx - hw, cy - hh, 2 * hw, 2 * hh}, 0.01f);
    // Points one pixel inside two opposite corners and two pixels beyond each side, so a hit area
    // that ignored the scale would fail.
    struct Point {
      float x, y;
      bool hit;
    } points[] = {{cx, cy, true},
                  {cx - hw + 1, cy - hh + 1, true},
                  {cx + hw - 1, cy + hh - 1, true},
                  {cx - hw - 2, cy, false},
                  {cx + hw + 2, cy, false},
                  {cx, cy + hh + 2, false},
                  {cx, cy - hh - 2, false}};
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
      // The count runs on over all points, so each one is judged by its own increase.
      const int before = clicks;
      Click({p.x, p.y});
      EXPECT_EQ(clicks - before, p.hit ? 1 : 0);
      std::vector<RaycastResult> hits;
      EventSystem::current()->RaycastAll({p.x, p.y}, hits);
      // The raycast must agree with the click. The emptiness test comes first because a miss
      // leaves no hits[0] to read.
      EXPECT_EQ(!hits.empty() && hits[0].gameObject.Get() == button->gameObject(), p.hit);
    }
  }
}

TEST_F(UITest, RaycastAllListsElementsTopmostFirstAndSkipsThoseThatAreNotTargets) {
  // The last argument is the sorting order, so front, with 1, lies above back, with 0, whatever
  // their contents.
  Canvas* back = MakeCanvas({200, 200}, 0, 0);
  Canvas* front = MakeCanvas({200, 200}, 0, 1);
  Image* a = MakeImage(back->transform(), "A", {0, 0}, {120, 120});
  Image* b = MakeImage(a->transform(), "B", {0, 0}, {100, 100});
  Image* skipped = MakeImage(back->transform(), "NotATarget", {0, 0}, {100, 100});
  // It covers the probed point and comes after A and B, so only this flag can keep it off the
  // list.
  skipped->SetRaycastTarget(false);
  GameObject* label = CreateUIObject("LabelDrawArea", back->transform());
  Place(label, {0, 0}, {80, 80});
  auto* text = label->AddComponent<Text>();
  text->SetText("label");
  Image* top = MakeImage(front->transform(), "Top", {0, 0}, {60, 60});
  // A group that lets raycasts through hides its graphics from them.
  GameObject* glass = CreateUIObject("Glass", front->transform());
  Place(glass, {0, 0}, {200, 200});
  glass->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  MakeImage(glass->transform(), "Pane", {0, 0}, {200, 200});
  engine_->RunFrame();

  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll({100, 100}, hits);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject->name());
  // The higher canvas comes first. Within the lower one, a later sibling precedes an earlier one
  // and a child precedes its parent, which puts B before A.
  EXPECT_EQ(names, (std::vector<std::string>{"Top", "LabelDrawArea", "B", "A"}));
  EXPECT_EQ(hits[0].graphic.Get(), top);
  EXPECT_EQ(hits[0].sortingOrder, 1);
  // Depth has to fall strictly along the list, also across the step from one canvas to the other.
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i - 1].depth, hits[i].depth);

  // Off the small ones only A is there; off everything, nothing.
  EventSystem::current()->RaycastAll({100 + 55, 100}, hits);
  // A reaches from 40 to 160, while B ends at 150, the label at 140 and Top at 130, so x = 155 is
  // on A alone.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.Get(), a->gameObject());
  EventSystem::current()->RaycastAll({5, 5}, hits);
  // The pane spans the whole canvas and so covers (5, 5) too. An empty list shows again that its
  // group keeps it out.
  EXPECT_TRUE(hits.empty());

  // Inactive elements and disabled graphics are not hit either.
  top->gameObject()->SetActive(false);
  // Disables only the graphic. B's object stays active, unlike Top's, so the two ways of dropping
  // out are tested apart.
  b->SetEnabled(false);
  // No frame has run since the two changes, so the raycast has to see them at once.
  EventSystem::current()->RaycastAll({100, 100}, hits);
  names.clear();
  for (const auto& h : hits) names.push_back(h.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"LabelDrawArea", "A"}));
}

TEST_F(UITest, MaskedPartsAreNeitherDrawnNorHit) {
  Canvas* canvas = MakeCanvas();
  GameObject* window = CreateUIObject("Window", canvas->transform());
  // The window covers 75..125 on both axes and the image inside it 25..175. The samples at 77 and
  // 72 therefore lie just inside and just outside the mask's left edge, both well within the
  // image.
  Place(window, {0, 0}, {50, 50});
  window->AddComponent<RectMask2D>();
  MakeImage(window->transform(), "Big", {0, 0}, {150, 150}, Color::green());
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), Color32(0, 255, 0)));
  EXPECT_TRUE(Near(img.at(77, 100), Color32(0, 255, 0)));
  EXPECT_TRUE(Near(img.at(72, 100), Color32(0, 0, 0)));
  EXPECT_TRUE(Near(img.at(100, 130), Color32(0, 0, 0)));
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll({100, 100}, hits);
  EXPECT_EQ(hits.size(), 1u);
  // x = 60 is on the image but outside the window, so the mask alone prevents the hit.
  EventSystem::current()->RaycastAll({60, 100}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(UITest, PointerEventsReachTheTopmostTargetAndTheHandlersAboveIt) {
  Canvas* canvas = MakeCanvas();
  Image* panel = MakeImage(canvas->transform(), "Panel", {0, 0}, {150, 150});
  auto* panelProbe = panel->gameObject()->AddComponent<Probe>();
  // A plain child: its events go to the first handler above it, the panel.
  MakeImage(panel->transform(), "Icon", {0, 0}, {40, 40});
  // Covers 165..195 on both axes. The release at (180, 180) is thus on this element and off the
  // panel, which ends at 175.
  Image* other = MakeImage(canvas->transform(), "Other", {80, 80}, {30, 30});
  auto* otherProbe = other->gameObject()->AddComponent<Probe>();

  // A frame of plain hovering first, so that the enter is logged before the press.
  pointer_->MoveTo({100, 100});
  engine_->RunFrame();
  pointer_->Press({100, 100});
  engine_->RunFrame();
  pointer_->Release({100, 100});
  engine_->RunFrame();
  EXPECT_EQ(panelProbe->log, (std::vector<std::string>{"enter", "down", "up", "click"}));

  // Pressed on the panel, released over another element: up, but no click.
  panelProbe->log.clear();
  pointer_->Press({100, 100});
  engine_->RunFrame();
  pointer_->Release({180, 180});
  engine_->RunFrame();
  // The up goes to the panel because it took the press, although the pointer is already over the
  // other element. The exit follows it.
  EXPECT_EQ(panelProbe->log, (std::vector<std::string>{"down", "up", "exit"}));
  // It sees the pointer arrive but gets no up and no click, since the press did not begin here.
  EXPECT_EQ(otherProbe->log, (std::vector<std::string>{"enter"}));
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());

  pointer_->Leave();
  engine_->RunFrame();
  EXPECT_EQ(otherProbe->log, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UITest, AHandlerThatDestroysItsObjectDoesNotBreakTheRouting) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Doomed", {0, 0}, {100, 100});
  auto* button = img->gameObject()->AddComponent<Button>();
  GameObject* go = img->gameObject();
  int clicks = 0;
  button->onClick().AddListener([&] {
    ++clicks;
    // Destroys the button while its own click is still being delivered, so the routing must not
    // rely on the object once the listener returns. The second click then finds nothing at the
    // same spot.
    Object::DestroyImmediate(go);
  });
  Click({100, 100});
  EXPECT_EQ(clicks, 1);
  Click({100, 100});
  EXPECT_EQ(clicks, 1);
}
