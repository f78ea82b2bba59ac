#include "engine/render/PointSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "tests/render/RenderFixture.h"

namespace {
// World x to the pixel column under it: 20 px a unit, origin at the centre.

// Red across, green up, alpha falling to the right: any flip, turn or
// shift of the square shows in its pixels. Smooth, so that sampling it
// between texels gives nearly the same colour whatever the rounding.
std::shared_ptr<Texture2D> GradientTexture(int n) {
  auto t = std::make_shared<Texture2D>(n, n);
  std::vector<Color32> px(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
      px[static_cast<size_t>(y * n + x)] = Color(u, v, 1.0f - u * v, 1.0f - 0.6f * u);
    }
  t->SetPixels32(px);
  return t;
}

struct Difference {
  int pixels = 0;  // pixels differing by more than the tolerance in any channel
  int largest = 0;
  int drawn = 0;  // pixels that differ from the background in either image
};

Difference Compare(const FrameImage& a, const FrameImage& b, Color32 background, int tolerance) {
  Difference d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Color32 p = a.at(x, y), q = b.at(x, y);
      const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      d.largest = std::max(d.largest, m);
      if (m > tolerance) ++d.pixels;
      auto bg = [&](Color32 c) {
        return std::abs(c.r - background.r) <= 1 && std::abs(c.g - background.g) <= 1 && std::abs(c.b - background.b) <= 1;
      };
      if (!bg(p) || !bg(q)) ++d.drawn;
    }
  return d;
}
}  // namespace

class PointSpritesTest : public RenderTest {
 protected:
  void TearDown() override {
    ParticleSystem::SetPointSpritesEnabled(true);
    RenderTest::TearDown();
  }

  // count particles of random size, turn and colour that stay where they
  // are born, over a box wider than the view so that some straddle its edges.
  ParticleSystem* MakeCloud(int count, std::shared_ptr<Texture> texture, Vector2 sizes, Vector2 box = {14, 14}) {
    GameObject* go = GameObject::Create("Cloud");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, count, 1, 0.01f}};
    ps->startLifetime = 100.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = MinMaxCurve::Between(sizes.x, sizes.y);
    ps->startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->startColor.min = Color(1, 0.3f, 0.2f, 1);
    ps->startColor.max = Color(0.3f, 0.6f, 1, 0.7f);
    ps->startColor.random = true;
    ps->shape.shapeType = ParticleShapeType::Box;
    ps->shape.boxSize = box;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->texture = std::move(texture);
    ps->randomSeed = 1234;
    return ps;
  }

  // The same frame drawn as point sprites and as quads (particles stand still).
  std::pair<FrameImage, FrameImage> PointsAndQuads(int* points = nullptr) {
    ParticleSystem::SetPointSpritesEnabled(true);
    FrameImage p = Frame();
    if (points) *points = render_->lastFrameStats().points;
    ParticleSystem::SetPointSpritesEnabled(false);
    FrameImage q = Frame();
    EXPECT_EQ(render_->lastFrameStats().points, 0);
    ParticleSystem::SetPointSpritesEnabled(true);
    return {std::move(p), std::move(q)};
  }
};

// Points rebuild the quads per pixel: the same pixels, up to rounding, for
// 80 turned squares of random size and colour, some over the view's edges:
// soft dots, images in and out of the atlas, squares below a pixel, a
// turned camera and a camera on part of the screen.
TEST_F(PointSpritesTest, PointsDrawThePixelsOfTheQuads) {
  struct Case {
    const char* name;
    int texture;  // 0 the soft dot, 1 an atlas image, 2 an image too big for the atlas
    Vector2 sizes;
    float cameraTurn;
    Rect cameraRect;
    int minDrawn;  // pixels the particles cover, at least
  };
  const Case cases[] = {
      {"soft dots", 0, {0.2f, 3.0f}, 0.0f, Rect(0, 0, 1, 1), 20000},
      {"atlas image", 1, {0.5f, 4.0f}, 0.0f, Rect(0, 0, 1, 1), 30000},
      {"own image", 2, {0.5f, 4.0f}, 0.0f, Rect(0, 0, 1, 1), 30000},
      {"below a pixel", 1, {0.01f, 0.08f}, 0.0f, Rect(0, 0, 1, 1), 20},
      {"turned camera", 1, {0.5f, 3.0f}, 30.0f, Rect(0, 0, 1, 1), 25000},
      {"part of the screen", 1, {0.5f, 3.0f}, 0.0f, Rect(0.2f, 0.3f, 0.5f, 0.4f), 6000},
  };
  const Color background(0.1f, 0.1f, 0.3f, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(200, 200);
    // Under the camera, one that clears the whole screen: nothing may show
    // outside the camera's part of it.
    MakeCamera(5, background)->cullingMask = 0;
    Camera* cam = MakeCamera(5, background);
    cam->depth = 1;
    cam->transform()->SetLocalEulerAngles({0, 0, c.cameraTurn});
    cam->rect = c.cameraRect;
    std::shared_ptr<Texture> tex;
    if (c.texture == 1) tex = GradientTexture(16);
    if (c.texture == 2) tex = GradientTexture(TextureAtlas::MaxEntry + 16);
    MakeCloud(80, tex, c.sizes);
    int points = 0;
    auto [p, q] = PointsAndQuads(&points);
    EXPECT_EQ(points, 80);
    // Sampling differs by a level or two; a pixel whose centre lies on a
    // square's edge (within the rasteriser's snapping of quad corners) may
    // fall on the other side.
    const Difference d = Compare(p, q, Color32(background), 2);
    EXPECT_GE(d.drawn, c.minDrawn);
    EXPECT_LE(d.pixels, d.drawn / 400) << "largest difference " << d.largest;
  }
}

// Whatever points cannot show goes as quads through the batch and is still
// drawn: a material of the system's own (its shader expects quads), a
// perspective view, squares too big for the driver's points.
TEST_F(PointSpritesTest, QuadsWhereAPointCannotDoIt) {
  struct Case {
    const char* name;
    bool material, perspective;
    float size;
    bool points;
  };
  const Case cases[] = {
      {"plain", false, false, 1.0f, true},
      {"own material", true, false, 1.0f, false},
      {"perspective camera", false, true, 1.0f, false},
      {"bigger than a point", false, false, 400.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(200, 200);
    Camera* cam = MakeCamera(5, Color::blue());
    cam->orthographic = !c.perspective;
    ParticleSystem* ps = MakeCloud(1, nullptr, {c.size, c.size}, {0, 0});
    ps->sprite = ParticleSprite::Square;
    ps->startColor.random = false;
    ps->startColor.max = Color::red();
    if (c.material) ps->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Sprite")));
    const FrameImage img = Frame();
    EXPECT_EQ(render_->lastFrameStats().points, c.points ? 1 : 0);
    EXPECT_EQ(render_->lastFrameStats().drawCalls, 1);
    EXPECT_TRUE(Near(img.at(100, 100), Color32(255, 0, 0)));
  }
}

// Points keep their place among other 2D draws: systems one after another
// with the same image share a draw, and a sprite sorted between two systems
// covers the first and is covered by the second.
TEST_F(PointSpritesTest, PointsKeepPainterOrderAndShareADraw) {
  MakeCamera(5, Color::blue());
  auto square = [&](Vector3 at, Color col, int order) {
    ParticleSystem* ps = MakeCloud(1, nullptr, {2, 2}, {0, 0});
    ps->transform()->SetPosition(at);
    ps->sprite = ParticleSprite::Square;
    ps->startColor.random = false;
    ps->startColor.max = col;
    ps->SetSortingOrder(order);
    return ps;
  };
  square({-1, 0, 0}, Color::red(), 0);
  square({-3, 0, 0}, Color::red(), 0);
  SpriteRenderer* between = MakeSprite(Color::white(), {0, 0, 0}, {2, 2, 1});
  between->SetSortingOrder(1);
  square({1, 0, 0}, Color(0, 1, 0, 1), 2);
  const FrameImage img = Frame();
  EXPECT_EQ(render_->lastFrameStats().points, 3);
  EXPECT_EQ(render_->lastFrameStats().drawCalls, 3);  // two red points, the sprite, the green point
  EXPECT_TRUE(Near(img.at(Px(-3), 100), Color32(255, 0, 0)));
  EXPECT_TRUE(Near(img.at(Px(-0.5f), 100), Color32(255, 255, 255)));  // over the red square
  EXPECT_TRUE(Near(img.at(Px(0.5f), 100), Color32(0, 255, 0)));      // under the green one
  EXPECT_TRUE(Near(img.at(Px(1.5f), 100), Color32(0, 255, 0)));
}

// Systems one after another, each with an image of its own from the atlas:
// every square shows its own image, however many share a draw, and more
// images than one draw can hold go on in the next.
TEST_F(PointSpritesTest, EachSystemShowsItsOwnImageInASharedDraw) {
  Open(200, 200);
  MakeCamera(5, Color::blue());
  constexpr int Systems = 10;
  std::vector<Color32> colours;
  for (int i = 0; i < Systems; ++i) {
    const Color32 c(Color(static_cast<float>(i) / (Systems - 1), 1.0f - static_cast<float>(i % 3) / 2.0f,
                          static_cast<float>(i % 2), 1.0f));
    colours.push_back(c);
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->SetPixels32(std::vector<Color32>(16, c));
    ParticleSystem* ps = MakeCloud(1, tex, {0.8f, 0.8f}, {0, 0});
    ps->startRotation = 0.0f;
    ps->startColor.random = false;
    ps->startColor.max = Color::white();
    ps->transform()->SetPosition({-4.5f + static_cast<float>(i), 0, 0});
  }
  const FrameImage img = Frame();
  EXPECT_EQ(render_->lastFrameStats().points, Systems);
  EXPECT_EQ(render_->lastFrameStats().drawCalls, 2);
  for (int i = 0; i < Systems; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Near(img.at(Px(-4.5f + static_cast<float>(i)), 100), colours[static_cast<size_t>(i)]));
  }
}
