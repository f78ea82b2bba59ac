/*
 * Exercises the path from stored picture to drawn pixel: PNG writing and decoding, shader property
 * parsing, material checks, mesh drawing, and loading by address through the asset catalog. The
 * plain tests need no engine. The tests on the render fixture set up a camera and a quad, draw a
 * frame and read pixels back, so a failure may come from any step between. The last fixture builds
 * its own engine with asset types but no render system, since it compares only texture identities
 * and decoded bytes.
 */
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestContent.h"

namespace {

// The square is 2 * half wide and centred on the origin, so half = 1 covers 40 pixels at the
// fixture's 20 pixels per unit. Both triangles share the diagonal from corner 0 to corner 2 and
// wind the same way.
std::shared_ptr<Mesh> Quad(float half, Color c) {
  auto m = std::make_shared<Mesh>();
  m->SetVertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
  m->SetColors({c, c, c, c});
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}
}  // namespace

// A picture written over an older one on a full disk leaves the older one
// whole (not cut to what fitted) and no partial file behind.
TEST(TextureTest, APngThatDoesNotFitLeavesTheOldFileWhole) {
  TestContent dir;
  const auto file = dir.root() / "shot.png";
  // Noise hardly compresses, so the PNG stays far larger than the limit set below; a plain picture
  // could shrink enough to fit. The fixed seed gives the same picture on every run.
  std::vector<Color32> noise(128 * 128);
  uint32_t x = 12345;
  for (auto& p : noise) {
    x = x * 1664525u + 1013904223u;
    // The colours come from the top bytes because the low bits of such a generator repeat after
    // short periods, which would help the compressor.
    p = Color32(x >> 24, x >> 16, x >> 8, 255);
  }
  ASSERT_TRUE(WritePNG(file, 128, 128, noise));
  std::ifstream in(file, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The test means something only if the picture cannot fit: this demands twice the 4096 bytes
  // allowed later.
  ASSERT_GT(before.size(), 8192u);
  // Reversed noise is a different picture that is just as hard to compress, so an overwritten file
  // would show in the comparison.
  std::reverse(noise.begin(), noise.end());
  {
    // The block ends the limit's lifetime before the file is read back.
    FileSizeLimit full(4096);
    EXPECT_FALSE(WritePNG(file, 128, 128, noise));
  }
  std::ifstream again(file, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not thousands of binary
  // bytes.
  EXPECT_TRUE(after == before) << "the old file is now " << after.size() << " bytes, was " << before.size();
  for (const auto& e : std::filesystem::directory_iterator(dir.root())) EXPECT_EQ(e.path(), file);
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
  // Width and height differ, and the marked pixels sit in opposite corners, so a swapped axis or a
  // missing vertical flip moves at least one of them.
  Texture2D t(3, 2);
  t.SetPixel(0, 0, Color::red());    // bottom left
  t.SetPixel(2, 1, Color::green());  // top right
  t.SetPixel(1, 1, Color(0, 0, 1, 0.5f));
  auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // Starts at another size, so loading has to resize the texture as well as fill it.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.height(), 2);
  EXPECT_EQ(back.GetPixel32(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(back.GetPixel32(2, 1), Color32(0, 255, 0, 255));
  // Alpha 0.5 is 127.5 of 255 and rounds up to 128.
  EXPECT_EQ(back.GetPixel32(1, 1), Color32(0, 0, 255, 128));
  // This pixel was never set: a new texture starts as transparent black, and the PNG must keep
  // that alpha of 0.
  EXPECT_EQ(back.GetPixel32(1, 0), Color32(0, 0, 0, 0));
}

TEST(TextureTest, UndecodableBytesLeaveTheTextureAsItWas) {
  Texture2D t(2, 2);
  t.Fill(Color::red());
  // Begins like a PNG but breaks off, so a check of the first bytes alone would accept it.
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(t.LoadImage(junk));
  EXPECT_FALSE(t.LoadImage({}));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.GetPixel32(1, 1), Color32(255, 0, 0));
  // Reads outside clamp to the edge; writes outside are ignored.
  t.SetPixel(5, 5, Color::green());
  // The read at (9, -3) clamps to pixel (1, 0).
  EXPECT_EQ(t.GetPixel32(9, -3), Color32(255, 0, 0));
}

TEST(ShaderTest, PropertiesAreReadFromTheSource) {
  // The declarations vary on purpose: with and without a precision word, with an array size, and
  // with a space before the semicolon.
  Shader s("Test", "uniform mat4 _ViewProj;\nuniform lowp vec4 _Color;\nuniform highp sampler2D _Tex[4];\n"
                   "uniform float _Amount ;\n");
  ASSERT_EQ(s.properties().size(), 4u);
  EXPECT_EQ(s.FindProperty("_Color")->type, ShaderPropertyType::Vector4);
  EXPECT_EQ(s.FindProperty("_Tex")->arraySize, 4);
  EXPECT_EQ(s.FindProperty("_Amount")->type, ShaderPropertyType::Float);
  EXPECT_FALSE(s.HasProperty("_Missing"));
}

TEST_F(RenderTest, MissingShaderAndMissingPropertyAreClearErrors) {
  EXPECT_EQ(Shader::Find("Hidden/Nothing/Here"), nullptr);
  EXPECT_TRUE(Log::Contains("Shader 'Hidden/Nothing/Here' not found (no content file Shaders/Hidden/Nothing/Here.glsl)"));
  auto shader = Shader::Find("Unlit");
  ASSERT_TRUE(shader);
  Material m(shader);
  m.SetName("Probe");
  m.SetFloat("_Offsets", 1.0f);
  EXPECT_TRUE(Log::Contains("Material 'Probe': shader 'Unlit' has no property '_Offsets'"));
  // A value for an unknown property is dropped as well as logged.
  EXPECT_FALSE(m.HasValue("_Offsets"));
  m.SetColor("_Color", Color::red());
  EXPECT_EQ(m.color(), Color::red());
}

TEST_F(RenderTest, BrokenShaderSourceLogsItsCompileError) {
  // Only the vertex stage is broken, by an undeclared name, so the log has to say which stage
  // failed.
  Shader bad("Broken", "#ifdef VERTEX\nvoid main() { gl_Position = nonsense; }\n#endif\n"
                       "#ifdef FRAGMENT\nout lowp vec4 o; void main() { o = vec4(1); }\n#endif\n");
  EXPECT_FALSE(bad.Use());
  EXPECT_NE(bad.compileLog().find("vertex"), std::string::npos);
}

TEST_F(RenderTest, MeshRendererDrawsItsMeshAndFollowsEdits) {
  MakeCamera(5, Color::blue());
  GameObject* go = GameObject::Create("Mesh");
  auto* filter = go->AddComponent<MeshFilter>();
  filter->mesh = Quad(1, Color::red());
  go->AddComponent<MeshRenderer>();
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), kRed));
  // Two world units at 20 pixels each.
  EXPECT_EQ(RunLength(img, 100, 100, kRed, false), 40);
  filter->mesh->MarkDynamic();
  // The mesh has already been drawn once, so the new colours show only if the next frame picks up
  // the edit.
  filter->mesh->SetColors(std::vector<Color>(4, Color::green()));
  EXPECT_TRUE(Near(Frame().at(100, 100), kGreen));
  // A triangle list that points past the vertices is refused whole.
  EXPECT_FALSE(filter->mesh->SetTriangles({0, 1, 9}));
  // Index 9 does not exist among four vertices; the six indices set before must remain.
  EXPECT_EQ(filter->mesh->triangles().size(), 6u);
  go->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(Near(Frame().at(100, 100), kBlue));
}

TEST_F(RenderTest, MeshMaterialTintsThroughItsNamedProperty) {
  MakeCamera(5, Color::blue());
  GameObject* go = GameObject::Create("Mesh");
  // White vertices leave the colour to the material alone.
  go->AddComponent<MeshFilter>()->mesh = Quad(1, Color::white());
  auto* r = go->AddComponent<MeshRenderer>();
  auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
  mat->SetColor("_Color", Color(0, 1, 0, 1));
  r->SetSharedMaterial(mat);
  EXPECT_TRUE(Near(Frame().at(100, 100), kGreen));
  // material() is the renderer's own copy: the shared one is untouched.
  r->material()->SetColor("_Color", Color::red());
  EXPECT_TRUE(Near(Frame().at(100, 100), kRed));
  EXPECT_EQ(mat->color(), Color(0, 1, 0, 1));
}

TEST_F(RenderTest, ContentAssetsLoadByAddress) {
  // A scratch content root with the engine's shaders, a PNG and a material.
  const auto root = std::filesystem::temp_directory_path() / ("pathpaw_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Shaders");
  std::filesystem::create_directories(root / "Tex");
  std::filesystem::create_directories(root / "Materials");
  // Copied while the fixture's engine still exists, because its content root is the source.
  for (auto* name : {"Sprite.glsl", "Unlit.glsl"})
    std::filesystem::copy_file(engine_->contentRoot() / "Shaders" / name, root / "Shaders" / name,
                               std::filesystem::copy_options::overwrite_existing);
  Texture2D img(4, 2);
  img.Fill(Color::green());
  ASSERT_TRUE(WritePNG(root / "Tex" / "Green.png", 4, 2, img.pixels()));
  std::ofstream(root / "Materials" / "Tint.mat")
      << R"({"shader": "Unlit", "properties": {"_Color": [1, 0, 0], "_MainTex": {"asset": "Tex/Green"}}})";
  std::ofstream(root / "Materials" / "Bad.mat") << R"({"shader": "Unlit", "properties": {"_Nope": 1}})";

  // Reset first: assigning the new engine directly would construct it while the old one was still
  // alive.
  engine_.reset();
  EngineOptions opts;
  opts.contentRoot = root;
  engine_ = std::make_unique<Engine>(std::move(opts));
  RegisterRenderComponents();
  WindowOptions w;
  w.width = w.height = 200;
  w.headless = true;
  // The fixture's pointer referred to a system of the destroyed engine, so it must be set again
  // before any camera or frame is used.
  render_ = &engine_->AddSystem<RenderSystem>(w);

  auto tex = Assets::Load<Texture2D>("Tex/Green");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 4);
  // The type asked for decides what one address yields: here a sprite made from the same PNG.
  auto sprite = Assets::Load<Sprite>("Tex/Green");
  ASSERT_TRUE(sprite);
  // 4 x 2 pixels at 100 pixels per unit.
  EXPECT_EQ(sprite->size(), Vector2(0.04f, 0.02f));
  auto mat = Assets::Load<Material>("Materials/Tint");
  ASSERT_TRUE(mat);
  // The file gives three colour components; alpha becomes 1.
  EXPECT_EQ(mat->color(), Color::red());
  ASSERT_TRUE(mat->mainTexture());
  EXPECT_EQ(mat->mainTexture()->width(), 4);
  // The result is ignored, as only the logged message matters here.
  Assets::Load<Material>("Materials/Bad");
  EXPECT_TRUE(Log::Contains("Material 'Materials/Bad': shader 'Unlit' has no property '_Nope'"));

  // Red tint over the green texture draws black.
  MakeCamera(5, Color::blue());
  GameObject* go = GameObject::Create("Mesh");
  go->AddComponent<MeshFilter>()->mesh = Quad(1, Color::white());
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  EXPECT_TRUE(Near(Frame().at(100, 100), Color32(0, 0, 0)));
  // The engine goes before the directory it loads from.
  engine_.reset();
  std::filesystem::remove_all(root);
}

namespace {
// Content with three 64 x 64 images (16 KiB decoded each) and an engine
// loading from it.
class RetainedImagesTest : public ::testing::Test {
 protected:
  RetainedImagesTest() {
    const Color32 colours[] = {kRed, kGreen, kBlue};
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      std::vector<Color32> px(64 * 64, colours[i]);
      std::filesystem::create_directories(content.root() / "Textures");
      EXPECT_TRUE(WritePNG(content.root() / "Textures" / (std::string(names[i]) + ".png"), 64, 64, px));
    }
    // The asset types must be registered before the first Load.
    engine = std::make_unique<Engine>(EngineOptions{content.root(), nullptr});
    RegisterRenderAssetTypes(engine->assets());
  }
  AssetCatalog& cat() { return engine->assets(); }
  // Returns 0 if the sprite or its texture is absent. The handle is dropped on return, so
  // afterwards only the catalog can keep the texture alive. An unchanged uid therefore means no
  // new decode.
  uint64_t SpriteTexture(const char* name) {
    auto s = cat().Load<Sprite>(std::string("Textures/") + name);
    return s && s->texture() ? s->texture()->uid() : 0;
  }
  TestContent content;
  std::unique_ptr<Engine> engine;
};

TEST_F(RetainedImagesTest, AnImageLoadedAgainIsNotDecodedAgainUntilReleasedOnesPassTheBudget) {
  cat().SetRetainBudget(40 << 10);  // two images and a half
  const uint64_t a = SpriteTexture("a");
  ASSERT_NE(a, 0u);
  EXPECT_EQ(SpriteTexture("a"), a) << "the same decoded texture: no second decode";
  // One image of 16384 bytes is counted, although it was asked for twice.
  EXPECT_EQ(cat().retainedBytes(), 64u * 64u * 4u);
  auto tex = cat().Load<Texture2D>("Textures/a");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->GetPixel32(5, 5), kRed);
  const uint64_t texA = tex->uid();
  tex.reset();
  EXPECT_EQ(cat().Load<Texture2D>("Textures/a")->uid(), texA) << "each type keeps its own";

  // This handle stays open to the end of the test, which is what protects b when the budget falls
  // to 0.
  auto inUse = cat().Load<Sprite>("Textures/b");
  const uint64_t b = inUse->texture()->uid();
  const uint64_t c = SpriteTexture("c");
  // With a budget of 0 the catalog lets go of released images at once.
  cat().SetRetainBudget(0);
  EXPECT_NE(SpriteTexture("a"), a) << "released and past the budget: decoded again";
  EXPECT_NE(SpriteTexture("c"), c);
  EXPECT_EQ(SpriteTexture("b"), b) << "a texture in use is never let go";
}
}  // namespace
