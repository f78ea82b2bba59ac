#include "engine/render/ShapeRenderer.h"

#include "engine/render/ShapeGeometry.h"
#include "tests/render/RenderFixture.h"

namespace {
namespace sg = shape_geometry;

float TriangleArea(const std::vector<Vector2>& p, const std::vector<uint32_t>& idx) {
  float a = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector2 u = p[idx[i + 1]] - p[idx[i]], v = p[idx[i + 2]] - p[idx[i]];
    a += 0.5f * (u.x * v.y - u.y * v.x);
  }
  return a;
}
}  // namespace

// Ear clipping covers the polygon exactly once, whatever the winding or shape.
TEST(ShapeGeometry, TrianglesCoverTheAreaOfConvexAndConcaveOutlines) {
  struct Case {
    const char* name;
    std::vector<Vector2> polygon;
    float area;
  };
  const Case cases[] = {
      {"square ccw", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"square cw", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11},
      {"collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vector2> clean = sg::Clean(c.polygon);
    std::vector<uint32_t> idx;
    EXPECT_TRUE(sg::Triangulate(clean, idx));
    EXPECT_EQ(idx.size(), (clean.size() - 2) * 3);
    EXPECT_NEAR(TriangleArea(clean, idx), c.area, 1e-4f);  // positive: every triangle counter-clockwise
  }
}

TEST(ShapeGeometry, OffsetMovesEveryEdgeByTheDistance) {
  const std::vector<Vector2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const auto out = sg::Offset(square, 0.5f);
  EXPECT_EQ(out[0], Vector2(-0.5f, -0.5f));
  EXPECT_EQ(out[2], Vector2(2.5f, 2.5f));
  const auto in = sg::Offset(square, -0.25f);
  EXPECT_EQ(in[0], Vector2(0.25f, 0.25f));
  EXPECT_EQ(in[2], Vector2(1.75f, 1.75f));
}

TEST(ShapeGeometry, SelfIntersectingOutlineIsReportedAndStillDrawn) {
  const std::vector<Vector2> bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  std::vector<uint32_t> idx;
  EXPECT_FALSE(sg::Triangulate(bowtie, idx));
  EXPECT_EQ(idx.size(), 6u);
}

class ShapeRenderTest : public RenderTest {
 protected:
  ShapeRenderer* Make(ShapeKind kind, Vector3 position = {}) {
    GameObject* go = GameObject::Create("Shape");
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<ShapeRenderer>();
    s->shape = kind;
    s->color = Color::red();
    return s;
  }
  void MakeLayeredScene();
};

TEST_F(ShapeRenderTest, ConcavePolygonFillsOnlyItsInside) {
  MakeCamera(5, Color::blue());  // 20 px per unit, origin at (100, 100)
  auto* s = Make(ShapeKind::Polygon);
  s->points = {{-3, -3}, {3, -3}, {3, 3}, {1, 3}, {1, -1}, {-1, -1}, {-1, 3}, {-3, 3}};  // a U
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100 - 40), kRed));       // the bottom bar
  EXPECT_TRUE(Near(img.at(100 - 40, 100 + 40), kRed));  // the left arm
  EXPECT_TRUE(Near(img.at(100, 100 + 40), kBlue));      // the notch stays open
  EXPECT_TRUE(Near(img.at(100 + 70, 100), kBlue));      // outside
  // The silhouette is the outline given: 6 units = 120 px along the bottom bar.
  EXPECT_NEAR(RunLength(img, 100, 100 - 50, kRed, false), 120, 1);
}

TEST_F(ShapeRenderTest, OutlineLiesInsideTheEdgeWithItsWidth) {
  MakeCamera(5, Color::blue());
  auto* s = Make(ShapeKind::RoundedRect);
  s->size = {6, 4};
  s->outlineColor = Color::white();
  s->outlineWidth = 0.5f;  // 10 px
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), kRed));
  EXPECT_TRUE(Near(img.at(100 + 60 - 5, 100), kWhite));  // within the outline band
  EXPECT_TRUE(Near(img.at(100 + 60 + 3, 100), kBlue));   // past the edge
  EXPECT_NEAR(RunLength(img, 100 + 60 - 5, 100, kWhite, false), 10, 2);
}

TEST_F(ShapeRenderTest, CircleFollowsTransformScaleAndGradientRunsTopToBottom) {
  MakeCamera(5, Color::blue());
  auto* s = Make(ShapeKind::Circle, {1, 0, 0});
  s->radius = 1.0f;
  s->transform()->SetLocalScale({2, 2, 1});  // 2 units = 40 px radius
  s->gradient = true;
  s->color = Color::white();
  s->bottomColor = Color::black();
  FrameImage img = Frame();
  const int cx = 100 + 20;
  EXPECT_TRUE(Near(img.at(cx + 36, 100), Color32(128, 128, 128), 8));  // middle height: halfway
  EXPECT_TRUE(Near(img.at(cx, 100 + 37), kWhite, 16));
  EXPECT_TRUE(Near(img.at(cx, 100 - 37), kBlack, 16));
  EXPECT_TRUE(Near(img.at(cx + 43, 100), kBlue));
  EXPECT_TRUE(Near(img.at(cx + 30, 100 + 30), kBlue));  // a square's corner would be filled here
}

TEST_F(ShapeRenderTest, PolylineFollowsItsSourceLineWithOutline) {
  MakeCamera(5, Color::blue());
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetEnabled(false);  // only holds the points
  line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
  auto* s = Make(ShapeKind::Polyline);
  s->sourceLine = line;
  s->lineWidth = 1.0f;  // 20 px
  s->outlineWidth = 0.25f;
  s->outlineColor = Color::white();
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), kRed));
  EXPECT_NEAR(RunLength(img, 100, 100, kRed, true), 20, 2);
  EXPECT_TRUE(Near(img.at(100, 100 + 12), kWhite));
  EXPECT_TRUE(Near(img.at(100 + 60 + 8, 100), kRed));    // round cap past the end
  EXPECT_TRUE(Near(img.at(100, 100 + 20), kBlue));
  line->SetPositions({{0, -3, 0}, {0, 3, 0}});
  img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100 + 40), kRed));
  EXPECT_TRUE(Near(img.at(100 + 40, 100), kBlue));
}

TEST_F(ShapeRenderTest, EdgesAreSoftened) {
  MakeCamera(5, Color::blue());
  auto* s = Make(ShapeKind::Polygon);
  s->points = {{-2, -2}, {2, -1.6f}, {2, 2}, {-2, 2}};  // a slanted bottom edge
  s->color = Color::white();
  // Pixels that are neither background nor fill along the slanted edge.
  auto blends = [](const FrameImage& img) {
    int n = 0;
    for (int x = 70; x < 130; ++x)
      for (int y = 55; y < 75; ++y) {
        const Color32 c = img.at(x, y);
        if (c.r > 40 && c.r < 215) ++n;
      }
    return n;
  };
  EXPECT_GT(blends(Frame()), 20);
  s->antialias = false;
  EXPECT_EQ(blends(Frame()), 0);
}

TEST_F(ShapeRenderTest, KeptTrianglesFollowChangesOfTheShapeItsPoseAndItsSource) {
  MakeCamera(5, Color::blue());
  auto* s = Make(ShapeKind::Circle);
  s->radius = 1.0f;
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));  // drawn again from what was kept
  s->color = Color::white();
  EXPECT_TRUE(Near(Frame().at(100, 100), kWhite));
  s->transform()->SetPosition({3, 0, 0});
  FrameImage moved = Frame();
  EXPECT_TRUE(Near(moved.at(100, 100), kBlue));
  EXPECT_TRUE(Near(moved.at(160, 100), kWhite));
  s->radius = 2.0f;
  EXPECT_TRUE(Near(Frame().at(160 - 30, 100), kWhite));

  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetEnabled(false);
  line->SetPositions({{-3, -3, 0}, {3, -3, 0}});
  auto* tube = Make(ShapeKind::Polyline);
  tube->sourceLine = line;
  tube->lineWidth = 1.0f;
  EXPECT_TRUE(Near(Frame().at(100, 40), kRed));
  line->SetPositions({{-3, 3, 0}, {3, 3, 0}});
  FrameImage after = Frame();
  EXPECT_TRUE(Near(after.at(100, 40), kBlue));
  EXPECT_TRUE(Near(after.at(100, 160), kRed));
}

// Layers of opaque and see-through shapes with outlines, gradients and
// strokes, sprites with opaque and see-through images, sorting orders out of
// creation order, and a world-space hook drawing over them.
void ShapeRenderTest::MakeLayeredScene() {
  Open(160, 120);
  MakeCamera(3, Color(0.1f, 0.2f, 0.3f, 1));
  auto* sky = Make(ShapeKind::RoundedRect);
  sky->size = {20, 20};
  sky->gradient = true;
  sky->color = Color(0.9f, 0.6f, 0.4f, 1);
  sky->bottomColor = Color(1, 0.9f, 0.8f, 1);
  sky->SetSortingOrder(-100);
  auto* glow = Make(ShapeKind::Circle, {-1, 1, 0});
  glow->radius = 1.5f;
  glow->color = Color(1, 1, 0.8f, 0.35f);
  glow->SetSortingOrder(-99);
  auto* hill = Make(ShapeKind::Polygon);
  hill->points = {{-5, -3}, {5, -3}, {5, -0.5f}, {2, 0.7f}, {0, -0.2f}, {-2, 0.9f}, {-5, -0.4f}};
  hill->color = Color(0.5f, 0.7f, 0.3f, 1);
  hill->outlineColor = Color(0.2f, 0.3f, 0.1f, 1);
  hill->outlineWidth = 0.08f;
  hill->SetSortingOrder(-80);
  auto* pebble = Make(ShapeKind::Ellipse, {0.5f, -1, 0});
  pebble->size = {1.2f, 0.6f};
  pebble->color = Color(0.3f, 0.2f, 0.1f, 0.6f);
  pebble->SetSortingOrder(1);
  auto* under = Make(ShapeKind::Circle, {1.5f, -1.5f, 0});  // drawn first, mostly covered
  under->radius = 0.8f;
  under->color = Color::blue();
  under->SetSortingOrder(-90);
  auto* stroke = Make(ShapeKind::Polyline);
  stroke->points = {{-3, -2}, {-1, 1}, {1, -1}, {3, 2}};
  stroke->lineWidth = 0.25f;
  stroke->color = Color(1, 1, 1, 1);
  stroke->outlineColor = Color(0, 0, 0, 1);
  stroke->outlineWidth = 0.05f;
  stroke->SetSortingOrder(3);
  MakeSprite(Color::white(), {-2, -1, 0})->SetSortingOrder(2);           // opaque image
  MakeSprite(Color(1, 0.5f, 0.5f, 0.5f), {-1.6f, -0.8f, 0})->SetSortingOrder(2);  // see-through tint
  auto texture = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, (x + y) % 2 ? Color(0, 1, 0, 1) : Color(1, 0, 1, 0.4f));
  auto* sprite = MakeSprite(Color::white(), {2, 1, 0});
  sprite->sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);
  sprite->SetSortingOrder(2);
  render_->AddCameraHook(0, [](RenderContext& ctx) {
    ctx.batch.DrawRect(Rect(-0.5f, 0.5f, 1.0f, 0.6f), Rect(0, 0, 1, 1), Color32(20, 20, 200, 255), nullptr);
  });

}

// Large opaque calls drawn without blending give exactly the pixels of
// blending everything.
TEST_F(ShapeRenderTest, UnblendedOpaqueDrawingGivesThePixelsOfBlendingAll) {
  MakeLayeredScene();
  const FrameImage unblended = Frame();
  const RenderStats withUnblended = render_->lastFrameStats();
  render_->batch().SetUnblendedOpaqueEnabled(false);
  const FrameImage blended = Frame();
  const RenderStats without = render_->lastFrameStats();
  // The large fills and outline bands go unblended; the stroke, whose soft
  // rim lies under it, and the small images stay blended.
  EXPECT_GT(withUnblended.opaqueTriangles, 30);
  EXPECT_EQ(without.opaqueTriangles, 0);
  EXPECT_EQ(withUnblended.triangles, without.triangles);
  ASSERT_EQ(unblended.pixels.size(), blended.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < blended.pixels.size(); ++i) differing += !(unblended.pixels[i] == blended.pixels[i]);
  EXPECT_EQ(differing, 0u);
}

// Large plain-colour draws skip the texture read and give the bytes of the
// textured draw of the white texture, with opaque calls blended or not.
TEST_F(ShapeRenderTest, PlainColourDrawsGiveTheBytesOfTexturedOnes) {
  MakeLayeredScene();
  // A see-through plain overlay in pixel space over everything.
  render_->AddCanvasHook(0, [](Batch2D& batch) {
    batch.DrawRect(Rect(10, 10, 140, 100), Rect(0, 0, 1, 1), Color32(200, 40, 40, 90), nullptr);
  });
  struct Case {
    bool plain, unblended;
  };
  const Case cases[] = {{false, true}, {true, true}, {true, false}, {false, false}};
  FrameImage reference;
  RenderStats referenceStats;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plain ? "plain" : "textured") + (c.unblended ? ", opaque unblended" : ", all blended"));
    render_->batch().SetPlainColorEnabled(c.plain);
    render_->batch().SetUnblendedOpaqueEnabled(c.unblended);
    const FrameImage img = Frame();
    const RenderStats stats = render_->lastFrameStats();
    if (c.plain)
      EXPECT_GT(stats.plainTriangles, 100);  // the sky, the glow, the hill and the overlay at least
    else
      EXPECT_EQ(stats.plainTriangles, 0);
    if (reference.pixels.empty()) {
      reference = img;
      referenceStats = stats;
      continue;
    }
    EXPECT_EQ(stats.triangles, referenceStats.triangles);
    ASSERT_EQ(img.pixels.size(), reference.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < img.pixels.size(); ++i) differing += !(img.pixels[i] == reference.pixels[i]);
    EXPECT_EQ(differing, 0u);
  }
}

// Small plain-colour draws between textured ones stay in the textured draw.
TEST_F(ShapeRenderTest, SmallPlainColourDrawsAddNoDrawCall) {
  Open(160, 120);
  MakeCamera(3, Color::blue());
  auto texture = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, (x + y) % 2 ? Color(0, 1, 0, 1) : Color(1, 0, 1, 0.4f));
  render_->AddCameraHook(0, [&texture](RenderContext& ctx) {
    for (int i = 0; i < 10; ++i) {
      const float x = -3.5f + 0.7f * static_cast<float>(i);
      ctx.batch.DrawRect(Rect(x, -1, 0.5f, 0.5f), Rect(0, 0, 1, 1), Color32(255, 255, 255, 200), texture.get());
      ctx.batch.DrawRect(Rect(x, 0, 0.3f, 0.3f), Rect(0, 0, 1, 1), Color32(250, 200, 20, 180), nullptr);
    }
  });
  const FrameImage plain = Frame();
  const int plainDraws = render_->lastFrameStats().drawCalls;
  EXPECT_EQ(render_->lastFrameStats().plainTriangles, 0);
  render_->batch().SetPlainColorEnabled(false);
  const FrameImage textured = Frame();
  EXPECT_EQ(plainDraws, render_->lastFrameStats().drawCalls);
  EXPECT_EQ(plainDraws, 1);
  EXPECT_TRUE(plain.pixels == textured.pixels);
}

// A large opaque call behind nearer large opaque ones is drawn only above the
// rows they cover, or not at all when they cover it whole; the bytes are those
// of drawing everything. Also through a second camera whose view is offset.
TEST_F(ShapeRenderTest, OpaqueCallsCoveredByNearerOnesAreCutWithoutChangingPixels) {
  Open(160, 120);
  struct Case {
    const char* name;
    bool offsetView;
  };
  for (const Case c : {Case{"full view", false}, Case{"offset view", true}}) {
    SCOPED_TRACE(c.name);
    Open(160, 120);
    MakeCamera(3, Color(0.1f, 0.2f, 0.3f, 1))->depth = -1;
    if (c.offsetView) {
      Camera* inset = MakeCamera(3, Color::black());
      inset->clearFlags = CameraClearFlags::Nothing;
      inset->rect = Rect(0.3f, 0.2f, 0.6f, 0.7f);
    }
    auto* sky = Make(ShapeKind::RoundedRect);  // everything, behind all
    sky->size = {20, 20};
    sky->gradient = true;
    sky->color = Color(0.5f, 0.7f, 0.95f, 1);
    sky->bottomColor = Color(0.9f, 0.95f, 1, 1);
    sky->SetSortingOrder(-100);
    auto* buried = Make(ShapeKind::RoundedRect, {0, -2.2f, 0});  // wholly under the ground
    buried->size = {6, 1};
    buried->color = Color::red();
    buried->SetSortingOrder(-90);
    auto* ridge = Make(ShapeKind::Polygon);  // reaches down under the ground
    ridge->points = {{-5, -4}, {5, -4}, {5, 0.5f}, {2, 1.8f}, {0, 0.2f}, {-3, 2.1f}, {-5, 0.4f}};
    ridge->gradient = true;
    ridge->color = Color(0.6f, 0.65f, 0.7f, 1);
    ridge->bottomColor = Color(0.4f, 0.45f, 0.5f, 1);
    ridge->SetSortingOrder(-80);
    auto* haze = Make(ShapeKind::Circle, {1, -0.6f, 0});  // see-through, across the ground's edge
    haze->radius = 1.2f;
    haze->color = Color(1, 1, 0.7f, 0.4f);
    haze->SetSortingOrder(-70);
    auto* ground = Make(ShapeKind::Polygon);
    ground->points = {{-5, -4}, {5, -4}, {5, -0.8f}, {1, -1.1f}, {-5, -0.7f}};
    ground->color = Color(0.55f, 0.4f, 0.25f, 1);
    ground->outlineColor = Color(0.3f, 0.7f, 0.2f, 1);
    ground->outlineWidth = 0.1f;
    ground->SetSortingOrder(0);

    const FrameImage cut = Frame();
    const RenderStats withCut = render_->lastFrameStats();
    render_->batch().SetCoveredCutEnabled(false);
    const FrameImage whole = Frame();
    const RenderStats without = render_->lastFrameStats();
    render_->batch().SetCoveredCutEnabled(true);
    EXPECT_GE(withCut.coverCuts, c.offsetView ? 4 : 2);  // the sky and the ridge, in each view
    EXPECT_GE(withCut.covered, 2);                       // the buried slab's fill
    EXPECT_EQ(without.coverCuts + without.covered, 0);
    ASSERT_EQ(cut.pixels.size(), whole.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < cut.pixels.size(); ++i) differing += !(cut.pixels[i] == whole.pixels[i]);
    EXPECT_EQ(differing, 0u);
  }
}
