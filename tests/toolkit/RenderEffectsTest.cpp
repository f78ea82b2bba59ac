#include "game/toolkit/OutlineFilter.h"

#include <gtest/gtest.h>

#include "game/toolkit/CameraCapture.h"
#include "game/toolkit/ToolkitModule.h"
#include "tests/render/RenderFixture.h"

namespace {
constexpr int kGlowLayer = 9;
const Color kBackground{0.1f, 0.1f, 0.3f, 1.0f};

// 200 x 200 pixels, 20 pixels a unit: a red square (the glow layer) on the
// left, a green one (layer 0) on the right, each 40 pixels wide at y 80..120.
class OutlineFilterTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RegisterToolkitComponents();
    camera = MakeCamera(5, kBackground);
    glowing = MakeSprite(Color(1, 0, 0, 1), {-2.5f, 0, 0}, {2, 2, 1});
    glowing->gameObject()->SetLayer(kGlowLayer);
    plain = MakeSprite(Color(0, 1, 0, 1), {2.5f, 0, 0}, {2, 2, 1});
  }
  OutlineFilter* AddFilter() {
    camera->gameObject()->SetActive(false);
    auto* f = camera->gameObject()->AddComponent<OutlineFilter>();
    f->color = Color(1, 1, 0, 1);
    f->width = 20;
    f->cutOut = 1;
    f->outlineLayer = 1 << kGlowLayer;
    camera->gameObject()->SetActive(true);
    return f;
  }
  static bool Glows(Color32 c) { return c.r > 120 && c.g > 120 && c.b < 110; }

  Camera* camera = nullptr;
  SpriteRenderer* glowing = nullptr;
  SpriteRenderer* plain = nullptr;
};
}  // namespace

TEST_F(OutlineFilterTest, HaloSurroundsOnlyTheChosenLayer) {
  const Color32 back(kBackground);
  FrameImage before = Frame();
  ASSERT_TRUE(Near(before.at(26, 100), back));

  OutlineFilter* filter = AddFilter();
  ASSERT_NE(filter->maskCamera(), nullptr);
  EXPECT_EQ(filter->maskCamera()->gameObject()->name(), "OutlineRendererTextureCamera");
  EXPECT_FALSE(filter->maskCamera()->enabled());
  FrameImage img = Frame();
  // Just outside the red square, on every side: the glow.
  for (auto [x, y] : {std::pair{26, 100}, {73, 100}, {50, 76}, {50, 123}})
    EXPECT_TRUE(Glows(img.at(x, y))) << x << "," << y << " is " << int(img.at(x, y).r) << " " << int(img.at(x, y).g)
                                     << " " << int(img.at(x, y).b);
  // Inside it the object itself, cut out of the glow.
  EXPECT_TRUE(Near(img.at(50, 100), Color32(255, 0, 0, 255)));
  // Around and inside the green square, and far from both: as before.
  for (auto [x, y] : {std::pair{126, 100}, {173, 100}, {150, 76}, {150, 123}, {100, 180}, {100, 20}})
    EXPECT_TRUE(Near(img.at(x, y), back)) << x << "," << y;
  EXPECT_TRUE(Near(img.at(150, 100), Color32(0, 255, 0, 255)));

  // The glow fades with distance.
  EXPECT_GT(img.at(27, 100).g, img.at(14, 100).g);
  // Without the cut-out the glow covers the object too.
  filter->cutOut = 0;
  EXPECT_TRUE(Glows(Frame().at(50, 100)));

  // Disabled: no more halo.
  filter->SetEnabled(false);
  EXPECT_TRUE(Near(Frame().at(26, 100), back));
  // Another layer chosen: the halo moves to the green square.
  filter->SetEnabled(true);
  filter->cutOut = 1;
  filter->outlineLayer = 1;
  FrameImage moved = Frame();
  EXPECT_TRUE(Near(moved.at(26, 100), back));
  EXPECT_TRUE(Glows(moved.at(126, 100)));
}

TEST_F(OutlineFilterTest, HaloInACameraTargetTexture) {
  auto target = std::make_shared<RenderTexture>(100, 100, 24);
  camera->targetTexture = target;
  AddFilter();
  Frame();
  const auto pixels = target->ReadPixels();
  ASSERT_EQ(pixels.size(), 100u * 100u);
  // The target shows the same view at half the size: the red square's left edge is at x 15.
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 100 + x]; };
  EXPECT_TRUE(Glows(at(13, 50))) << int(at(13, 50).r) << " " << int(at(13, 50).g) << " " << int(at(13, 50).b);
  EXPECT_TRUE(Near(at(25, 50), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(at(62, 50), Color32(kBackground)));

  // Over a see-through background the glow keeps its own colour, with its strength as alpha.
  camera->backgroundColor = Color(0, 0, 0, 0);
  Frame();
  const auto clear = target->ReadPixels();
  const Color32 glow = clear[50 * 100 + 13];
  EXPECT_TRUE(glow.r > 245 && glow.g > 245 && glow.b < 10) << int(glow.r) << " " << int(glow.g) << " " << int(glow.b);
  EXPECT_GT(glow.a, 100);
  EXPECT_LT(glow.a, 250);
  EXPECT_EQ(clear[98 * 100 + 2].a, 0);
  EXPECT_EQ(clear[50 * 100 + 25], Color32(255, 0, 0, 255));
}

TEST_F(OutlineFilterTest, BlurStepAt1080PixelsHighIsOneWidthOf1920) {
  Open(100, 1080);
  RegisterToolkitComponents();
  camera = MakeCamera(5, kBackground);
  MakeSprite(Color(1, 0, 0, 1), {0, 0, 0})->gameObject()->SetLayer(kGlowLayer);
  OutlineFilter* f = AddFilter();
  f->width = 1;
  EXPECT_FLOAT_EQ(f->BlurOffset(1080), 0.5625f);
  Frame();
  EXPECT_FLOAT_EQ(f->lastVerticalOffsets().x, 0.0f);
  EXPECT_FLOAT_EQ(f->lastVerticalOffsets().y, 0.5625f);
  EXPECT_FLOAT_EQ(f->lastHorizontalOffsets().x, 0.5625f);
  EXPECT_FLOAT_EQ(f->lastHorizontalOffsets().y, 0.0f);
}

TEST_F(OutlineFilterTest, CameraCaptureReadsOneImageIntoATexture) {
  camera->gameObject()->SetActive(false);
  auto* capture = camera->gameObject()->AddComponent<CameraCapture>();
  camera->gameObject()->SetActive(true);
  auto texture = capture->CaptureToTexture(100, 100, 24, false, true, TextureFormat::RGBA32);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 100);
  EXPECT_EQ(texture->height(), 100);
  EXPECT_TRUE(texture->mipChain());
  // The same view at half the size: red on the left, green on the right.
  EXPECT_TRUE(Near(texture->GetPixel32(25, 50), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(texture->GetPixel32(75, 50), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(texture->GetPixel32(50, 90), Color32(kBackground)));
  EXPECT_EQ(camera->targetTexture, nullptr);  // the camera draws to the screen again
  EXPECT_TRUE(Near(Frame().at(50, 100), Color32(255, 0, 0, 255)));
}
