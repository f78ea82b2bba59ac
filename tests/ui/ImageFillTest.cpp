#include <cmath>
#include <functional>

#include "engine/render/Texture2D.h"

#include "tests/ui/UIFixture.h"

namespace {
// Pixels of a 100 x 100 image at screen (50..150, 50..150); local (u, v) in 0..1.
struct FillCase {
  const char* what;
  FillMethod method;
  int origin;
  bool clockwise;
  std::function<bool(float u, float v)> inside;
  int area = 2500;  // pixels inside, of 10000
};
}  // namespace

TEST_F(UITest, FillsAtAQuarterCoverTheExpectedPixels) {
  const FillCase cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, [](float u, float) { return u < 0.25f; }},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, [](float u, float) { return u > 0.75f; }},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, [](float, float v) { return v < 0.25f; }},
      {"vertical from the top", FillMethod::Vertical, 1, true, [](float, float v) { return v > 0.75f; }},
      // Clockwise from the bottom: from six o'clock to nine, the lower left quarter.
      {"radial 360 from the bottom, clockwise", FillMethod::Radial360, 0, true,
       [](float u, float v) { return u < 0.5f && v < 0.5f; }},
      {"radial 360 from the bottom, anticlockwise", FillMethod::Radial360, 0, false,
       [](float u, float v) { return u > 0.5f && v < 0.5f; }},
      {"radial 360 from the top, clockwise", FillMethod::Radial360, 2, true,
       [](float u, float v) { return u > 0.5f && v > 0.5f; }},
      // About the middle of the bottom edge, clockwise from the left edge: a
      // quarter of the half turn, the wedge up to the upper left diagonal.
      {"radial 180 from the bottom", FillMethod::Radial180, 0, true,
       [](float u, float v) { return u < 0.5f && v < (0.5f - u); }, 1250},
      // About the lower left corner, clockwise from the top edge.
      {"radial 90 from the lower left", FillMethod::Radial90, 0, true,
       [](float u, float v) { return std::atan2(v, u) > 67.5f * Mathf::Deg2Rad; },
       static_cast<int>(5000 * std::tan(22.5 * 3.14159265358979 / 180))},
  };
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Gauge", {0, 0}, {100, 100});
  img->SetType(ImageType::Filled);
  img->SetFillAmount(0.25f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    FrameImage f = Frame();
    int wrong = 0, filled = 0;
    for (int y = 50; y < 150; ++y)
      for (int x = 50; x < 150; ++x) {
        const float u = (x + 0.5f - 50) / 100.0f, v = (y + 0.5f - 50) / 100.0f;
        const bool white = f.at(x, y).r > 128;
        filled += white;
        if (white != c.inside(u, v)) ++wrong;
      }
    // Only pixels cut by a slanted edge may differ, and few of those.
    EXPECT_LE(wrong, 40) << "filled " << filled;
    EXPECT_NEAR(filled, c.area, 40);
    // Nothing outside the image.
    EXPECT_TRUE(Near(f.at(45, 100), Color32(0, 0, 0)));
    EXPECT_TRUE(Near(f.at(155, 100), Color32(0, 0, 0)));
  }
}

TEST_F(UITest, FillAmountIsClampedAndZeroDrawsNothing) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Gauge", {0, 0}, {100, 100});
  img->SetType(ImageType::Filled);
  img->SetFillMethod(FillMethod::Radial360);
  for (float a : {-1.0f, 0.0f}) {
    img->SetFillAmount(a);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
    EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 0, 0)));
  }
  img->SetFillAmount(3.0f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
  FrameImage f = Frame();
  for (auto [x, y] : {std::pair{52, 52}, {148, 52}, {52, 148}, {148, 148}, {100, 100}})
    EXPECT_TRUE(Near(f.at(x, y), Color32(255, 255, 255))) << x << "," << y;
}

TEST_F(UITest, SpriteImageSamplesItsSpriteAndKeepsItsAspect) {
  // 4 x 4 texture: red left half, blue right half.
  auto tex = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, x < 2 ? Color::red() : Color::blue());
  tex->SetFilterMode(FilterMode::Point);
  tex->Apply();
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Picture", {0, 0}, {100, 40});
  img->SetSprite(Sprite::Create(tex, Rect(0, 0, 4, 4)));
  FrameImage f = Frame();
  EXPECT_TRUE(Near(f.at(60, 100), Color32(255, 0, 0)));
  EXPECT_TRUE(Near(f.at(140, 100), Color32(0, 0, 255)));
  // The colour tints the sprite.
  img->SetColor(Color(1, 1, 1, 1) * Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Near(Frame().at(60, 100), Color32(128, 0, 0), 4));
  // Preserving the aspect fits the square sprite into the 40-high box.
  img->SetColor(Color::white());
  img->SetPreserveAspect(true);
  f = Frame();
  EXPECT_TRUE(Near(f.at(85, 100), Color32(255, 0, 0)));
  EXPECT_TRUE(Near(f.at(75, 100), Color32(0, 0, 0)));
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(4, 4));
}

TEST_F(UITest, SlicedImageKeepsTheSpriteBordersAtTheirSize) {
  // 10 x 10: a red frame 4 pixels wide round a green middle.
  auto tex = std::make_shared<Texture2D>(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      tex->SetPixel(x, y, (x < 4 || x >= 6 || y < 4 || y >= 6) ? Color::red() : Color::green());
  tex->SetFilterMode(FilterMode::Point);
  tex->Apply();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 100);
  sprite->SetBorder({4, 4, 4, 4});
  Canvas* canvas = MakeCanvas();
  // At 100 sprite pixels per unit and 100 reference pixels per unit, a border pixel is a canvas unit.
  Image* img = MakeImage(canvas->transform(), "Panel", {0, 0}, {100, 60});  // screen 50..150 x 70..130
  img->SetSprite(sprite);
  img->SetType(ImageType::Simple);
  EXPECT_TRUE(Near(Frame().at(80, 100), Color32(255, 0, 0)));  // stretched: the frame is 40 wide
  img->SetType(ImageType::Sliced);
  FrameImage f = Frame();
  const Color32 red(255, 0, 0), green(0, 255, 0), black(0, 0, 0);
  struct Probe {
    int x, y;
    Color32 want;
  } probes[] = {{52, 100, red},  {57, 100, green}, {80, 100, green}, {148, 100, red}, {143, 100, green},
                {100, 72, red},  {100, 77, green}, {100, 128, red},  {100, 123, green}, {52, 128, red}};
  for (const auto& p : probes) EXPECT_TRUE(Near(f.at(p.x, p.y), p.want)) << p.x << "," << p.y;
  img->SetFillCenter(false);
  f = Frame();
  EXPECT_TRUE(Near(f.at(100, 100), black));
  EXPECT_TRUE(Near(f.at(52, 100), red));
  // Borders wider than the rectangle shrink together instead of overlapping.
  img->SetFillCenter(true);
  img->rectTransform()->SetSizeDelta({4, 60});
  f = Frame();
  EXPECT_TRUE(Near(f.at(99, 100), red));
  EXPECT_TRUE(Near(f.at(100, 100), red));
  EXPECT_TRUE(Near(f.at(103, 100), black));
  EXPECT_FLOAT_EQ(img->preferredWidth(), 8.0f);
}
