#include "tests/render/RenderFixture.h"

namespace {
}

TEST_F(RenderTest, SpriteColourAtCentreAndBackgroundOutside) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color::red(), {0, 0, 0});
  FrameImage img = Frame();
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 200);
  EXPECT_TRUE(Near(img.at(100, 100), kRed));
  EXPECT_TRUE(Near(img.at(5, 5), kBlue));
  EXPECT_TRUE(Near(img.at(195, 100), kBlue));
  // 10 units over 200 pixels: the unit sprite spans 20 pixels each way.
  EXPECT_EQ(RunLength(img, 100, 100, kRed, false), 20);
  EXPECT_EQ(RunLength(img, 100, 100, kRed, true), 20);
}

#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayer.h"

TEST_F(RenderTest, OrthographicSizeMapsOneUnitToScreenHeightOverTwiceTheSize) {
  struct Case {
    int w, h;
    float size;
    int pixelsPerUnit;
  } cases[] = {{200, 200, 5, 20}, {100, 300, 3, 50}, {300, 150, 2.5f, 30}, {160, 240, 6, 20}, {540, 960, 9.6f, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size);
    engine_.reset();
    Open(c.w, c.h);
    MakeCamera(c.size, Color::blue());
    MakeSprite(Color::red(), {0, 0, 0});
    FrameImage img = Frame();
    ASSERT_EQ(img.width, c.w);
    EXPECT_EQ(RunLength(img, c.w / 2, c.h / 2, kRed, false), c.pixelsPerUnit);
    EXPECT_EQ(RunLength(img, c.w / 2, c.h / 2, kRed, true), c.pixelsPerUnit);
  }
}

TEST_F(RenderTest, SortingLayerThenOrderDecideWhatIsOnTop) {
  SortingLayer::SetLayers({"Back", "Default", "Front"});
  MakeCamera(5, Color::blue());
  auto* a = MakeSprite(Color::red(), {0, 0, 0});
  auto* b = MakeSprite(Color::green(), {0, 0, 0});
  a->SetSortingOrder(2);
  b->SetSortingOrder(1);
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));  // higher order on top though enabled first
  b->SetSortingLayerName("Front");
  b->SetSortingOrder(-100);
  EXPECT_TRUE(Near(Frame().at(100, 100), kGreen));  // a later layer beats any order
  a->SetSortingLayerName("Front");
  b->SetSortingOrder(2);
  // Same layer and order: the one enabled later is drawn later.
  EXPECT_TRUE(Near(Frame().at(100, 100), kGreen));
  SortingLayer::SetLayers({"Default"});
}

TEST_F(RenderTest, FartherSpriteDrawsFirstAtEqualOrder) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color::red(), {0, 0, -1});  // nearer the camera at z = -10
  MakeSprite(Color::green(), {0, 0, 2});
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));
}

TEST_F(RenderTest, FlipMirrorsTheImageAboutThePivot) {
  MakeCamera(5, Color::blue());
  auto t = std::make_shared<Texture2D>(2, 2);
  t->SetPixel(0, 0, Color::red());
  t->SetPixel(0, 1, Color::red());
  t->SetPixel(1, 0, Color::green());
  t->SetPixel(1, 1, Color::green());
  t->SetFilterMode(FilterMode::Point);
  auto* r = MakeSprite(Color::white(), {0, 0, 0});
  r->sprite = Sprite::Create(t, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 2);  // 1 unit = 20 px
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(95, 100), kRed));
  EXPECT_TRUE(Near(img.at(105, 100), kGreen));
  r->flipX = true;
  img = Frame();
  EXPECT_TRUE(Near(img.at(95, 100), kGreen));
  EXPECT_TRUE(Near(img.at(105, 100), kRed));
  EXPECT_EQ(RunLength(img, 95, 100, kGreen, false), 10);
  // A pivot off centre: flipping mirrors about it, so the sprite moves.
  r->flipX = false;
  r->sprite = Sprite::Create(t, Rect(0, 0, 2, 2), {0.0f, 0.5f}, 2);
  img = Frame();
  EXPECT_TRUE(Near(img.at(105, 100), kRed));
  EXPECT_TRUE(Near(img.at(95, 100), kBlue));
  r->flipX = true;
  img = Frame();
  EXPECT_TRUE(Near(img.at(95, 100), kRed));
  EXPECT_TRUE(Near(img.at(85, 100), kGreen));
  EXPECT_TRUE(Near(img.at(105, 100), kBlue));
}

TEST_F(RenderTest, TintMultipliesAndAlphaBlendsOverTheBackground) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color(1, 0, 0, 0.5f), {0, 0, 0});
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(128, 0, 127)));
}

TEST_F(RenderTest, DisabledRendererInactiveObjectAndCulledLayerAreNotDrawn) {
  Camera* cam = MakeCamera(5, Color::blue());
  auto* r = MakeSprite(Color::red(), {0, 0, 0});
  r->SetEnabled(false);
  EXPECT_TRUE(Near(Frame().at(100, 100), kBlue));
  r->SetEnabled(true);
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));
  r->gameObject()->SetActive(false);
  EXPECT_TRUE(Near(Frame().at(100, 100), kBlue));
  r->gameObject()->SetActive(true);
  r->gameObject()->SetLayer(5);
  cam->cullingMask = ~(1 << 5);
  EXPECT_TRUE(Near(Frame().at(100, 100), kBlue));
  cam->cullingMask = 1 << 5;
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));
}

TEST_F(RenderTest, ViewportRectsAndDepthOrderOfCameras) {
  Camera* left = MakeCamera(5, Color::green());
  left->rect = Rect(0, 0, 0.5f, 1);
  Camera* right = MakeCamera(5, Color::red());
  right->rect = Rect(0.5f, 0, 0.5f, 1);
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(50, 100), kGreen));
  EXPECT_TRUE(Near(img.at(150, 100), kRed));
  // A full-screen camera with a higher depth clears over both.
  Camera* top = MakeCamera(5, Color::blue());
  top->depth = 5;
  left->depth = 1;
  EXPECT_TRUE(Near(Frame().at(50, 100), kBlue));
  // With a lower depth it draws first and the others cover it.
  top->depth = -1;
  EXPECT_TRUE(Near(Frame().at(50, 100), kGreen));
}

TEST_F(RenderTest, NoCameraShowsBlack) {
  MakeSprite(Color::red(), {0, 0, 0});
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 0, 0)));
}

TEST_F(RenderTest, SpritesOfOneTextureAndALineShareOneDrawCall) {
  MakeCamera(5, Color::blue());
  auto sprite = SolidSprite(Color::white());
  for (int i = 0; i < 60; ++i) {
    auto* r = MakeSprite(Color::red(), {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 3, 0});
    r->sprite = sprite;
  }
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, -4, 0}, {4, 4, 0}});
  // Twenty more images of their own: the atlas keeps them in the same draw.
  for (int i = 0; i < 20; ++i) MakeSprite(Color::green(), {0, 0, 0});
  Frame();
  EXPECT_EQ(render_->lastFrameStats().drawCalls, 1);
  // A texture that does not fit the atlas, drawn between others, splits the run.
  auto big = std::make_shared<Texture2D>(600, 10);
  auto* r = MakeSprite(Color::white(), {0, 0, 0});
  r->sprite = Sprite::Create(big, Rect(0, 0, 600, 10));
  r->SetSortingOrder(1);
  MakeSprite(Color::green(), {0, 0, 0})->SetSortingOrder(2);
  Frame();
  EXPECT_EQ(render_->lastFrameStats().drawCalls, 3);
  render_->batch().SetAtlasEnabled(false);
  Frame();
  EXPECT_GT(render_->lastFrameStats().drawCalls, 20);
}

TEST_F(RenderTest, AtlasFollowsTextureEditsAndRefillsWhenFull) {
  MakeCamera(5, Color::blue());
  auto* r = MakeSprite(Color::white(), {0, 0, 0});
  auto tex = std::make_shared<Texture2D>(8, 8);
  tex->Fill(Color::red());
  r->sprite = Sprite::Create(tex, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));
  tex->Fill(Color::green());
  tex->Apply();
  EXPECT_TRUE(Near(Frame().at(100, 100), kGreen));
  Object::DestroyImmediate(r->gameObject());

  // 25 images of 500 px: a 2048 page holds 16, so the page empties mid-frame.
  std::vector<Color> colours;
  for (int i = 0; i < 25; ++i) {
    Color c(static_cast<float>(i % 5) / 4.0f, static_cast<float>(i / 5) / 4.0f, 0.5f, 1);
    colours.push_back(c);
    auto t = std::make_shared<Texture2D>(500, 500);
    t->Fill(c);
    auto* s = MakeSprite(Color::white(), {-4.0f + 2.0f * static_cast<float>(i % 5), -4.0f + 2.0f * static_cast<float>(i / 5), 0});
    s->sprite = Sprite::Create(t, Rect(0, 0, 500, 500), {0.5f, 0.5f}, 500);
  }
  for (int pass = 0; pass < 2; ++pass) {
    FrameImage img = Frame();
    for (int i = 0; i < 25; ++i) {
      const int x = 100 + (-80 + 40 * (i % 5)), y = 100 + (-80 + 40 * (i / 5));
      EXPECT_TRUE(Near(img.at(x, y), Color32(colours[i]))) << "sprite " << i << " pass " << pass;
    }
  }
}

// More images in use every frame than the page holds: the page is emptied
// once, then the ones without a place draw on their own instead of the page
// being emptied and refilled every frame.
TEST_F(RenderTest, AnOverfullAtlasSettlesInsteadOfRefillingEveryFrame) {
  MakeCamera(5, Color::blue());
  std::vector<Color> colours;
  for (int i = 0; i < 25; ++i) {
    Color c(static_cast<float>(i % 5) / 4.0f, static_cast<float>(i / 5) / 4.0f, 0.5f, 1);
    colours.push_back(c);
    auto t = std::make_shared<Texture2D>(500, 500);
    t->Fill(c);
    auto* s = MakeSprite(Color::white(), {-4.0f + 2.0f * static_cast<float>(i % 5), -4.0f + 2.0f * static_cast<float>(i / 5), 0});
    s->sprite = Sprite::Create(t, Rect(0, 0, 500, 500), {0.5f, 0.5f}, 500);
  }
  int resets = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    resets += render_->lastFrameStats().atlasResets;
  }
  EXPECT_EQ(resets, 1) << "emptied once, when the first frame overfilled it";
  for (int frame = 0; frame < 3; ++frame) {
    FrameImage img = Frame();
    EXPECT_EQ(render_->lastFrameStats().atlasResets, 0);
    EXPECT_EQ(render_->lastFrameStats().atlasUploads, 0) << "nothing copied again";
    for (int i = 0; i < 25; ++i) {
      const int x = 100 + (-80 + 40 * (i % 5)), y = 100 + (-80 + 40 * (i / 5));
      EXPECT_TRUE(Near(img.at(x, y), Color32(colours[i]))) << "sprite " << i;
    }
  }
}

// Coverage-only textures (one byte a pixel, as glyph pages are) read and
// draw exactly as white RGBA images with that alpha, in the atlas or not.
TEST_F(RenderTest, Alpha8TexturesDrawExactlyAsWhiteWithThatAlpha) {
  MakeCamera(1, Color(0.2f, 0.4f, 0.6f, 1));
  auto coverage = std::make_shared<Texture2D>(16, 16, TextureFormat::Alpha8);
  auto rgba = std::make_shared<Texture2D>(16, 16);
  coverage->Fill(Color(0.3f, 0.6f, 0.9f, 0.25f));  // only the alpha is kept
  rgba->Fill(Color(1, 1, 1, 0.25f));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Color c(1, 1, 1, static_cast<float>((x * 16 + y * 3) % 256) / 255.0f);
      if ((x + y) % 3) continue;
      coverage->SetPixel(x, y, c);
      rgba->SetPixel(x, y, c);
    }
  EXPECT_EQ(coverage->GetPixels32(), rgba->GetPixels32());
  EXPECT_EQ(coverage->GetPixel32(3, 0), Color32(255, 255, 255, rgba->GetPixel32(3, 0).a));
  EXPECT_TRUE(coverage->pixels().empty());
  EXPECT_EQ(coverage->EncodeToPNG(), rgba->EncodeToPNG());

  auto* r = MakeSprite(Color(1, 0.5f, 0.25f, 1), {0, 0, 0}, {1.7f, 1.3f, 1});
  for (bool atlas : {true, false}) {
    render_->batch().SetAtlasEnabled(atlas);
    r->sprite = Sprite::Create(rgba, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16);
    const FrameImage want = Frame();
    r->sprite = Sprite::Create(coverage, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16);
    const FrameImage got = Frame();
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) differing += !(got.pixels[i] == want.pixels[i]);
    EXPECT_EQ(differing, 0u) << (atlas ? "in the atlas" : "on its own");
  }
}

// Draws wholly outside the view are dropped before upload and change no
// pixel: sprites beyond each edge, one straddling an edge, one on screen.
TEST_F(RenderTest, DrawsWhollyOutsideTheViewAreSkippedWithoutChangingPixels) {
  MakeCamera(1, Color(0.1f, 0.2f, 0.3f, 1));  // the view is 2 x 2 units
  const Vector3 away[] = {{-1.6f, 0, 0}, {1.6f, 0, 0}, {0, -1.6f, 0}, {0, 1.6f, 0}, {2, 2, 0}};
  for (const Vector3& p : away) MakeSprite(Color::red(), p);
  MakeSprite(Color::green(), {1.2f, 0.3f, 0});  // half in view
  MakeSprite(Color(0.5f, 0.5f, 1, 0.5f), {0, 0, 0});
  const FrameImage culled = Frame();
  const RenderStats withCulling = render_->lastFrameStats();
  render_->batch().SetCullingEnabled(false);
  const FrameImage all = Frame();
  const RenderStats without = render_->lastFrameStats();
  EXPECT_EQ(withCulling.culled, 5);
  EXPECT_EQ(without.culled, 0);
  EXPECT_EQ(without.triangles - withCulling.triangles, 10);
  ASSERT_EQ(culled.pixels.size(), all.pixels.size());
  EXPECT_TRUE(culled.pixels == all.pixels);
  EXPECT_TRUE(Near(culled.at(199, 130), Color32(0, 255, 0)));
}
