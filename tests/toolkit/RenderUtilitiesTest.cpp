/*
 * Exercises the toolkit's rendering helpers: mesh copies, byte comparison, hidden materials, the
 * moving PolyWave surface and the one-shot ShaderResetter. The fixture registers component and
 * asset types before a test body runs, and its small quad has vertices that can be told apart by
 * position and colour. Components whose fields must be set first are added to an inactive object,
 * because their start-up work runs on activation. Frames are stepped by hand, so wave heights and
 * component removal are observed at known points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/UIModule.h"
#include "game/toolkit/MeshExtensions.h"
#include "game/toolkit/PolyWave.h"
#include "game/toolkit/ShaderExtensions.h"
#include "game/toolkit/ShaderResetter.h"
#include "game/toolkit/TextureExtensions.h"
#include "game/toolkit/ToolkitModule.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class RenderUtilities : public ToolkitWorld {
 protected:
  // The base class has already made the engine by the time this body uses its asset store.
  // Quarter-second frames let a few steps land on a fraction of a second.
  RenderUtilities() : ToolkitWorld(0.25) {
    RegisterRenderComponents();
    RegisterRenderAssetTypes(engine->assets());
    RegisterToolkitComponents();
  }

  // Two triangles sharing an edge: four vertices, six indices.
  static std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    // Vertices 0 and 2 occur in both triangles, so giving each corner its own vertex turns four
    // vertices into six.
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Four different colours show which old vertex a split or copied one came from.
    m->SetColors({Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}, Color::white()});
    return m;
  }
};
}  // namespace

TEST_F(RenderUtilities, MeshCopyIsDeepAndComplete) {
  auto m = Quad();
  m->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  // One tangent has w = -1, so a copy that dropped w or filled in a constant 1 would be noticed.
  m->SetTangents({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, -1}, {1, 0, 0, 1}});
  auto c = MeshExtensions::Copy(*m);
  EXPECT_EQ(c->vertices(), m->vertices());
  EXPECT_EQ(c->triangles(), m->triangles());
  EXPECT_EQ(c->uv(), m->uv());
  EXPECT_EQ(c->normals(), m->normals());
  EXPECT_EQ(c->colors(), m->colors());
  ASSERT_EQ(c->tangents().size(), 4u);
  EXPECT_EQ(c->tangents()[2].w, -1.0f);
  // Overwriting the source after the copy shows whether the two share storage: vertex 1 of the
  // copy must still be (1, 0, 0), not (5, 5, 5).
  m->SetVertices({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
  EXPECT_EQ(c->vertices()[1], Vector3(1, 0, 0));
}

TEST_F(RenderUtilities, TextureBytesEquivalence) {
  // The last array is a prefix of the first, so comparing just the bytes they have in common would
  // wrongly match them; length counts too.
  const std::vector<uint8_t> a{1, 2, 3}, same{1, 2, 3}, other{1, 2, 4}, shorter{1, 2};
  EXPECT_TRUE(TextureExtensions::Equivalent(a, same));
  EXPECT_FALSE(TextureExtensions::Equivalent(a, other));
  EXPECT_FALSE(TextureExtensions::Equivalent(a, shorter));
  EXPECT_TRUE(TextureExtensions::Equivalent({}, {}));
}

TEST_F(RenderUtilities, HiddenMaterialOnAShader) {
  auto m = ShaderExtensions::CreateHiddenMaterial(Shader::Find("Unlit"));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->hidden());
  EXPECT_EQ(m->shader()->name(), "Unlit");
  // A null shader gives a null material, so callers have to test the result before using it.
  EXPECT_EQ(ShaderExtensions::CreateHiddenMaterial(nullptr), nullptr);
}

TEST_F(RenderUtilities, PolyWaveSplitsCornersAndSetsHeights) {
  auto shared = Quad();
  GameObject* go = GameObject::Create("Sea");
  go->AddComponent<MeshFilter>()->mesh = shared;
  go->AddComponent<MeshRenderer>();
  auto* wave = go->AddComponent<PolyWave>();
  // The field holds the square once the component has started. Code that reads it later gets L2,
  // not the length itself.
  EXPECT_FLOAT_EQ(wave->waveLength, 0.5625f);  // 0.75 squared
  Mesh* mesh = wave->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(mesh, shared.get());  // the shared mesh is not moved
  EXPECT_EQ(shared->vertexCount(), 4);
  ASSERT_EQ(mesh->vertexCount(), 6);
  // New vertex i is corner i of the old list {0, 2, 1, 0, 3, 2}, which makes the new index list a
  // plain count. New vertex 1 is therefore old 2, and new vertex 4 is old 3.
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(mesh->vertices()[1], Vector3(1, 0, 1));  // old vertex 2
  ASSERT_EQ(mesh->colors().size(), 6u);
  EXPECT_EQ(mesh->colors()[4], Color::white());  // old vertex 3's colour came along
  ASSERT_EQ(mesh->normals().size(), 6u);

  // Squared distances 0.1 and 0.6625 lie one wave length squared apart.
  const float t = 0.3f;
  // 0.6625 mod 0.5625 = 0.1, so both points have the same phase at the same time, although one
  // lies on x and the other on z.
  EXPECT_NEAR(wave->HeightAt(std::sqrt(0.1f), 0, t), wave->HeightAt(0, std::sqrt(0.6625f), t), 1e-5f);
  // h = 0.5 sin(2 pi 0.5 t + 2 pi (d2 mod L2) / L2)
  struct Case {
    float x, z, t, want;
  } cases[] = {
      {0, 0, 0, 0.0f},
      {0, 0, 0.5f, 0.5f},                                                   // a quarter wave in time
      {0, 0, 1.0f, 0.0f},
      {std::sqrt(0.140625f), 0, 0, 0.5f},                                   // a quarter wave in distance
      {1, 0, 0, 0.5f * std::sin(6.2831855f * std::fmod(1.0f, 0.5625f) / 0.5625f)},
  };
  // Half a second gives 2 pi x 0.5 x 0.5 = pi / 2, the crest at 0.5. A squared distance of
  // 0.140625 is 0.25 of L2, the same crest. At x = 1 the remainder is 0.4375, or 0.778 of a turn,
  // for about -0.49.
  for (const auto& c : cases) EXPECT_NEAR(wave->HeightAt(c.x, c.z, c.t), c.want, 1e-5f) << c.x << " " << c.z << " " << c.t;

  // The heights replace y every frame at the scaled time.
  Frames(3);
  const float now = Time::time();
  ASSERT_GT(now, 0.0f);
  // The stored y must equal the formula rather than be added to the old height, otherwise it would
  // drift from frame to frame.
  for (const Vector3& v : mesh->vertices()) EXPECT_NEAR(v.y, wave->HeightAt(v.x, v.z, now), 1e-5f);
  // At the origin the height is 0.5 sin(pi t), which is zero at whole seconds, so this needs a
  // time between them.
  EXPECT_NE(mesh->vertices()[0].y, 0.0f);
}

TEST_F(RenderUtilities, PolyWaveOriginShiftsThePhase) {
  GameObject* go = GameObject::Create("Sea");
  go->AddComponent<MeshFilter>()->mesh = Quad();
  // Inactive while the component is added, so that start-up already finds the origin set below.
  go->SetActive(false);
  auto* wave = go->AddComponent<PolyWave>();
  // At x = 1, z = 0 just the origin's height is left: d2 = 0.0625, a ninth of L2, for a height of
  // about 0.32.
  wave->waveOriginPosition = {1, 0.25f, 0};
  go->SetActive(true);
  // d2 = (x - 1)^2 + 0.25^2 + z^2: the origin's height counts, the vertex's does not.
  EXPECT_NEAR(wave->HeightAt(1, 0, 0), 0.5f * std::sin(6.2831855f * 0.0625f / 0.5625f), 1e-5f);
}

TEST_F(RenderUtilities, ShaderResetterSkipsMissingShadersAndGoesOn) {
  Log::Clear();
  auto sprite = Shader::Find("Sprite");
  ASSERT_NE(sprite, nullptr);
  // A separate material per renderer keeps one target's shader from showing up in another's
  // result.
  auto makeRenderer = [&](const char* name) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>(sprite));
    return r;
  };
  MeshRenderer* first = makeRenderer("First");
  MeshRenderer* second = makeRenderer("Second");
  MeshRenderer* third = makeRenderer("Third");

  GameObject* holder = GameObject::Create("Resetter");
  holder->SetActive(false);
  auto* resetter = holder->AddComponent<ShaderResetter>();
  // The good entry stands between two unknown shaders, so it is reached just when a missing one
  // does not end the loop. Its null renderer has to be passed over as well.
  resetter->resetTargets = {{"Nowhere/Missing", {first}, {}}, {"Unlit", {second, nullptr}, {}},
                            {"AlsoMissing", {third}, {}}};
  holder->SetActive(true);  // creation: reset once, then the component goes
  EXPECT_TRUE(Log::Contains("Nowhere/Missing not exists shader."));
  EXPECT_TRUE(Log::Contains("AlsoMissing not exists shader."));
  EXPECT_EQ(first->sharedMaterial()->shader()->name(), "Sprite");
  EXPECT_EQ(second->sharedMaterial()->shader()->name(), "Unlit");
  EXPECT_EQ(third->sharedMaterial()->shader()->name(), "Sprite");
  // The component's removal is looked at after a frame; the object that held it must survive.
  Frames(1);
  EXPECT_EQ(holder->GetComponent<ShaderResetter>(), nullptr);
  EXPECT_FALSE(holder->IsDestroyed());
}

TEST_F(RenderUtilities, ShaderResetterDoneBeforeDoesNothing) {
  GameObject* go = GameObject::Create("R");
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Sprite")));
  GameObject* holder = GameObject::Create("Resetter");
  holder->SetActive(false);
  auto* resetter = holder->AddComponent<ShaderResetter>();
  resetter->resetTargets = {{"Unlit", {r}, {}}};
  // The flag is set before activation, so start-up sees the work as done and leaves the renderer
  // on "Sprite".
  resetter->reseted = true;
  holder->SetActive(true);
  EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Sprite");
  // No frame has run since activation, yet the component can no longer be found.
  EXPECT_EQ(holder->GetComponent<ShaderResetter>(), nullptr);
  // Called by hand it runs, images included.
  RegisterUIComponents();
  GameObject* ui = GameObject::Create("Icon");
  auto* image = ui->AddComponent<Image>();
  image->SetMaterial(std::make_shared<Material>(Shader::Find("Sprite")));
  auto* plain = GameObject::Create("Plain")->AddComponent<Image>();  // no material: left alone
  GameObject* idle = GameObject::Create("Idle");
  // Never activated, so start-up cannot do the reset ahead of the explicit call below.
  idle->SetActive(false);
  auto* byHand = idle->AddComponent<ShaderResetter>();
  byHand->resetTargets = {{"Unlit", {r}, {image, plain}}};
  byHand->Reset();
  EXPECT_TRUE(byHand->reseted);
  EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Unlit");
  EXPECT_EQ(image->material()->shader()->name(), "Unlit");
  EXPECT_EQ(plain->material(), nullptr);
}
