// The frame's draw passes must not touch the heap once their lists have
// grown: a phone's frame budget has no room for it. Every operator new in
// this program is counted (tests/support/AllocationCounter).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/UIFixture.h"

namespace {
class DrawPathAllocationTest : public UITest {
 protected:
  void SetUp() override { Open(240, 320); }

  ShapeRenderer* AddShape(ShapeKind kind) {
    GameObject* go = GameObject::Create("Shape", mover_->transform());
    auto* s = go->AddComponent<ShapeRenderer>();
    s->shape = kind;
    s->color = Color(0.9f, 0.5f, 0.2f, 1);
    return s;
  }

  // A world that moves every frame, seen by two cameras of different pixel
  // sizes (so no shape's triangles can be kept), and a canvas whose text is
  // laid out again every frame.
  void BuildScene() {
    GameObject* camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    Camera* main = camera->AddComponent<Camera>();
    main->orthographic = true;
    main->orthographicSize = 5;
    GameObject* second = GameObject::Create("Preview");
    second->transform()->SetPosition({0, 0, -10});
    Camera* preview = second->AddComponent<Camera>();
    preview->orthographic = true;
    preview->orthographicSize = 3;
    preview->targetTexture = std::make_shared<RenderTexture>(64, 64);

    mover_ = GameObject::Create("Mover");
    ShapeRenderer* poly = AddShape(ShapeKind::Polygon);
    poly->points = {{-2, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-2, 1}};  // not convex
    poly->gradient = true;
    poly->bottomColor = Color(0.1f, 0.2f, 0.8f, 1);
    poly->outlineWidth = 0.1f;
    AddShape(ShapeKind::Circle)->radius = 0.7f;
    AddShape(ShapeKind::Ellipse)->size = {2.0f, 0.8f};
    ShapeRenderer* rounded = AddShape(ShapeKind::RoundedRect);
    rounded->size = {1.5f, 1.0f};
    rounded->cornerRadius = 0.3f;
    rounded->outlineWidth = 0.05f;
    ShapeRenderer* stroke = AddShape(ShapeKind::Polyline);
    stroke->points = {{-2, 2}, {0, 2.5f}, {2, 2}};
    stroke->outlineWidth = 0.05f;

    GameObject* lineObject = GameObject::Create("Line", mover_->transform());
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->numCornerVertices = 4;
    line->numCapVertices = 4;
    line->SetPositions({{-2, -2, 0}, {0, -2.5f, 0}, {2, -2, 0}});
    AddShape(ShapeKind::Polyline)->sourceLine = line;

    auto texture = std::make_shared<Texture2D>(16, 16);
    texture->Fill(Color::green());
    auto sprite = Sprite::Create(texture, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16);
    GameObject* spriteObject = GameObject::Create("Sprite", mover_->transform());
    spriteObject->AddComponent<SpriteRenderer>()->sprite = sprite;

    Canvas* canvas = MakeCanvas({240, 320});
    Transform* root = canvas->transform();
    MakeImage(root, "Backdrop", {0, 0}, {200, 280}, Color(0.2f, 0.2f, 0.2f, 1));
    gauge_ = MakeImage(root, "Gauge", {-60, 100}, {60, 60});
    gauge_->SetSprite(sprite);
    gauge_->SetType(ImageType::Filled);
    gauge_->SetFillMethod(FillMethod::Radial360);

    GameObject* group = CreateUIObject("Group", root);
    Place(group, {0, 20}, {200, 80});
    group->AddComponent<RectMask2D>();
    group->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    GameObject* label = CreateUIObject("Label", group->transform());
    label_ = Place(label, {0, 0}, {180, 60});
    auto* text = label->AddComponent<Text>();
    text->SetText("<b>Skins</b> <color=#FFCC00>twelve</color> of <size=20>them</size>, on two pages");
    text->SetFontSize(16);
    label->AddComponent<Outline>()->SetEffectDistance({1, -1});
    label->AddComponent<Shadow>()->SetEffectDistance({2, -2});

    GameObject* row = CreateUIObject("Row", root);
    Place(row, {0, -80}, {200, 40});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->SetReverseArrangement(true);
    for (int i = 0; i < 3; ++i) MakeImage(row->transform(), "Dot", {0, 0}, {20, 20});

    GameObject* button = MakeImage(root, "Button", {60, -120}, {80, 40})->gameObject();
    button->AddComponent<Button>();
    // The pointer rests over the button: the event system hovers every frame.
    pointer_->MoveTo({180, 40});
  }

  void Step(int frame) {
    const float t = static_cast<float>(frame) * 0.05f;
    mover_->transform()->SetPosition({std::sin(t), 0.5f * std::cos(t), 0});
    mover_->transform()->SetLocalScale({1.0f + 0.1f * std::sin(t), 1.0f + 0.1f * std::sin(t), 1});
    // A pulsing label: its layout changes with its scale.
    const float pulse = 1.0f + 0.05f * std::sin(t * 3.0f);
    label_->SetLocalScale({pulse, pulse, 1});
    gauge_->SetFillAmount(0.5f + 0.4f * std::sin(t));
    engine_->RunFrame();
  }

  GameObject* mover_ = nullptr;
  RectTransform* label_ = nullptr;
  Image* gauge_ = nullptr;
};

TEST_F(DrawPathAllocationTest, AMovingWorldAndARelaidCanvasDrawWithoutAllocating) {
  ASSERT_NO_FATAL_FAILURE(BuildScene());
  // Warm-up: lists grow to the frame's size, glyphs are rasterised.
  for (int frame = 0; frame < 60; ++frame) Step(frame);

  const long long before = AllocationCount();
  for (int frame = 60; frame < 180; ++frame) Step(frame);
  EXPECT_EQ(AllocationCount() - before, 0);

  // The frames did draw all of it: shapes through both cameras, the canvas.
  const RenderStats& stats = render_->lastFrameStats();
  EXPECT_GT(stats.triangles, 500);
  EXPECT_EQ(engine_->GetSystem<UISystem>()->lastStats().graphics, 7);
  EXPECT_GT(engine_->GetSystem<UISystem>()->lastStats().triangles, 200) << "the text with its five copies";

  // The counter counts: a new text needs the heap.
  const long long probe = AllocationCount();
  label_->gameObject()->GetComponent<Text>()->SetText(std::string(64, 'x'));
  EXPECT_GT(AllocationCount(), probe);
}
}  // namespace
