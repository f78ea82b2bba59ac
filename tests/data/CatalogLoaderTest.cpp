/*
 * Exercises loading assets by address, together with the reference counts and object ties that
 * keep them loaded. The fixture writes JSON assets into a content folder, starts an engine on that
 * folder and registers the component types. Direct loads are checked through catalog reference
 * counts, tied loads also through the number of assets bound to a GameObject. The scene tests
 * write a scene file, load it, and then inspect the objects, callback hits, sprites and log
 * messages it leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIModule.h"
#include "game/data/AssetArchiveLoader.h"
#include "game/data/AssetArchiveManager.h"
#include "game/data/CatalogLoader.h"
#include "game/data/ComponentCatalogExtensions.h"
#include "game/data/DataModule.h"
#include "game/data/StaticCatalogLoader.h"
#include "tests/support/TestContent.h"

// A component carried by templates, and a target for scene callbacks.
class Whisker : public Behaviour {
 public:
  // Starts at 0, so the 4 and 2 expected by the tests can only have come from the JSON files.
  int length = 0;
  template <class F>
  static void Fields(F& f) {
    // Ties the JSON key to the field, which is how "length": 4 in a template reaches the
    // component.
    f.Add("length", &Whisker::length);
  }
};

// Records what scene callbacks do to it. Hit keeps its string argument, so the tests can check
// both the number of calls and what was passed; Ping takes no argument and is only counted.
class CallbackProbe : public Behaviour {
 public:
  std::vector<std::string> hits;
  int plainHits = 0;
  void Hit(std::string name) { hits.push_back(std::move(name)); }
  void Ping() { ++plainHits; }
  template <class F>
  static void Fields(F& f) {
    // Scene files name their callback methods as text, such as "method": "Hit", so the strings
    // here must match those in the scene JSON.
    f.Method("Hit", &CallbackProbe::Hit);
    f.Method("Ping", &CallbackProbe::Ping);
  }
};

namespace {
// Gives each test its own content folder and engine. The content member is declared before the
// engine, so the engine is destroyed first, while its content still exists.
class CatalogTest : public ::testing::Test {
 protected:
  TestContent content;
  std::unique_ptr<Engine> engine;
  CatalogTest() {
    // Lists the scenes by name only; the scene files themselves are written by the tests that load
    // them.
    content.Write("settings/build.json", R"({"scenes": ["Archive", "NoManager", "Sprites"]})");
    content.Write("Stages/Stage001.json", R"({"name": "Stage001", "components": [{"type": "Whisker", "length": 4}]})");
    // This file has no extension and is addressed by exactly this path, while the JSON templates
    // are addressed without their ".json".
    content.Write("Data/Note", "plain text");
    content.Write("Archives/Cats/Whisker.json", R"({"name": "Whisker", "components": [{"type": "Whisker", "length": 2}],
      "children": [{"name": "Tip"}]})");
    engine = std::make_unique<Engine>(EngineOptions{content.root(), nullptr});
    ComponentRegistry::Register<Whisker>("Whisker");
    ComponentRegistry::Register<CallbackProbe>("CallbackProbe");
    RegisterDataComponents();
    // Drops messages from the setup, so that a later Log::Contains finds only what the test itself
    // caused.
    Log::Clear();
  }
  AssetCatalog& catalog() { return engine->assets(); }
  // Counts are kept per address and asset type, so the type must be given along with the address.
  long TemplateRefs(const char* address) { return catalog().RefCount(address, typeid(TemplateAsset)); }
};
}  // namespace

// The callback form holds its handle only for the length of the callback: the count is 1 inside
// and 0 once Load has returned.
TEST_F(CatalogTest, StaticLoadsReleaseTheirOwnHandle) {
  // Expectations in a callback that never runs would pass unnoticed, so this flag proves that it
  // ran, and did so before Load returned.
  bool called = false;
  StaticCatalogLoader::Load<TextAsset>("Data/Note", [&](TextAsset* t) {
    called = true;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "plain text");
    EXPECT_EQ(catalog().RefCount("Data/Note", typeid(TextAsset)), 1);
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(catalog().RefCount("Data/Note", typeid(TextAsset)), 0);
  StaticCatalogLoader::Load<TextAsset>("Data/None", [&](TextAsset* t) { EXPECT_EQ(t, nullptr); });
  EXPECT_EQ(StaticCatalogLoader::Load<TextAsset>(AssetReference{"Data/None"}), nullptr);

  // The result points at a component inside the template and also owns a handle to it, so the
  // template stays counted until the result is reset.
  auto whisker = StaticCatalogLoader::LoadComponent<Whisker>("Stages/Stage001");
  ASSERT_NE(whisker, nullptr);
  EXPECT_EQ(whisker->length, 4);
  EXPECT_EQ(TemplateRefs("Stages/Stage001"), 1) << "the caller's handle keeps the template";
  whisker.reset();
  EXPECT_EQ(TemplateRefs("Stages/Stage001"), 0);
  // The template exists but carries no CallbackProbe, which gives null just as a missing address
  // does.
  EXPECT_EQ(StaticCatalogLoader::LoadComponent<CallbackProbe>("Stages/Stage001"), nullptr);
}

// Loading the same address twice yields the same component, yet every successful load adds its own
// tie to the host: two bound assets and a reference count of 2.
TEST_F(CatalogTest, TwoComponentLoadsGiveOneTemplateAndTwoTies) {
  GameObject* host = GameObject::Create("Host");
  auto* probe = host->AddComponent<CallbackProbe>();
  Whisker* a = ComponentCatalogExtensions::LoadComponent<Whisker>(probe, "Stages/Stage001");
  Whisker* b = ComponentCatalogExtensions::LoadComponent<Whisker>(probe, "Stages/Stage001");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(host->boundAssetCount(), 2u);
  EXPECT_EQ(TemplateRefs("Stages/Stage001"), 2);
  EXPECT_EQ(ComponentCatalogExtensions::LoadComponent<Whisker>(probe, "Stages/None"), nullptr);
  EXPECT_EQ(ComponentCatalogExtensions::LoadComponent<CallbackProbe>(probe, "Stages/Stage001"), nullptr);
}

TEST_F(CatalogTest, DestroyingTheTiedObjectReleasesButCopiesStay) {
  GameObject* host = GameObject::Create("Host");
  Whisker* t = SceneObjectCatalogExtensions::LoadComponent<Whisker>(host, "Stages/Stage001");
  ASSERT_NE(t, nullptr);
  Whisker* copy = Instantiate(t);
  ASSERT_NE(copy, nullptr);
  // A Ref can be tested after the frame has run, where a raw pointer to a destroyed copy could
  // not.
  Ref<Whisker> copyRef = copy;
  Object::Destroy(host);
  // The frame is run before the checks so that the requested destruction has been carried out and
  // the host's tie released.
  engine->RunFrame();
  EXPECT_EQ(TemplateRefs("Stages/Stage001"), 0);
  ASSERT_TRUE(copyRef);
  EXPECT_EQ(copyRef->length, 4);
  EXPECT_EQ(copyRef->gameObject()->name(), "Stage001(Clone)");
}

// With no object to tie to, the load must return null and also leave no reference behind.
TEST_F(CatalogTest, ComponentLoadWithoutALiveObjectGivesNothing) {
  EXPECT_EQ(SceneObjectCatalogExtensions::LoadComponent<Whisker>(nullptr, "Stages/Stage001"), nullptr);
  EXPECT_EQ(TemplateRefs("Stages/Stage001"), 0);
}

TEST_F(CatalogTest, CatalogLoaderTiesToTheDefaultTargetWhenGivenNone) {
  GameObject* def = GameObject::Create("Default");
  GameObject* other = GameObject::Create("Other");
  CatalogLoader loader(def);
  auto text = loader.Load<TextAsset>("Data/Note");
  EXPECT_EQ(def->boundAssetCount(), 1u);
  // An explicit target replaces the default instead of adding to it. The default object therefore
  // goes from 1 to 2 with the component load below, not to 3.
  loader.Load<TextAsset>(AssetReference{"Data/Note"}, other);
  EXPECT_EQ(other->boundAssetCount(), 1u);
  EXPECT_NE(loader.LoadComponent<Whisker>("Stages/Stage001"), nullptr);
  EXPECT_EQ(def->boundAssetCount(), 2u);
  EXPECT_EQ(loader.defaultBindTarget(), def);
}

TEST_F(CatalogTest, ArchiveLoaderPlacesNamedCopiesAndRaisesEachCallbackOnce) {
  // One asset is placed under two parents. ParentA's entry calls Hit, ParentB's calls Hit and
  // Ping, so the probe should end with two hits and one ping.
  content.Write("Scenes/Archive.json", R"({"objects": [
    {"name": "Manager", "components": [{"type": "AssetArchiveManager"}]},
    {"name": "ParentA"},
    {"name": "ParentB"},
    {"name": "Probe", "components": [{"type": "CallbackProbe"}]},
    {"name": "Loader", "components": [{"type": "AssetArchiveLoader", "archiveInfos": [{
      "archivePath": "Cats", "loadPacks": [],
      "prefabPacks": [{"assetName": "Whisker", "parentPack": [
        {"parent": {"ref": "ParentA"}, "callback": {"calls": [{"target": {"ref": "Probe", "component": "CallbackProbe"}, "method": "Hit"}]}},
        {"parent": {"ref": "ParentB"}, "callback": {"calls": [{"target": {"ref": "Probe", "component": "CallbackProbe"}, "method": "Hit"},
                                                              {"target": {"ref": "Probe", "component": "CallbackProbe"}, "method": "Ping"}]}}
      ]}]}]}]}
  ]})");
  ASSERT_NE(engine->LoadSceneNow("Archive", LoadSceneMode::Single), nullptr);
  GameObject* a = GameObject::Find("ParentA");
  GameObject* b = GameObject::Find("ParentB");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->children().size(), 1u);
  ASSERT_EQ(b->children().size(), 1u);
  // The placed copy carries the plain asset name, without the "(Clone)" suffix that Instantiate
  // gave in the test above.
  EXPECT_EQ(a->children()[0]->name(), "Whisker");
  EXPECT_EQ(b->children()[0]->name(), "Whisker");
  EXPECT_NE(a->children()[0].get(), b->children()[0].get());
  EXPECT_EQ(a->children()[0]->GetComponent<Whisker>()->length, 2);
  EXPECT_EQ(a->children()[0]->children()[0]->name(), "Tip");
  auto* probe = GameObject::Find("Probe")->GetComponent<CallbackProbe>();
  EXPECT_EQ(probe->hits, (std::vector<std::string>{"Whisker", "Whisker"}));
  EXPECT_EQ(probe->plainHits, 1);
}

TEST_F(CatalogTest, ArchiveLoaderWithoutAManagerReportsAndCreatesNothing) {
  // The single empty entry in parentPack asks for one copy with no parent and no callback, so
  // there is something to create if the missing manager were ignored.
  content.Write("Scenes/NoManager.json", R"({"objects": [
    {"name": "Loader", "components": [{"type": "AssetArchiveLoader", "archiveInfos": [{
      "archivePath": "Cats", "loadPacks": [], "prefabPacks": [{"assetName": "Whisker", "parentPack": [{}]}]}]}]}
  ]})");
  // The scene itself still loads; the missing manager shows up only in the log and in the absent
  // copy.
  ASSERT_NE(engine->LoadSceneNow("NoManager", LoadSceneMode::Single), nullptr);
  EXPECT_TRUE(Log::Contains("AssetArchiveManager is nothing."));
  EXPECT_EQ(GameObject::Find("Whisker"), nullptr);
}

TEST_F(CatalogTest, AssetLoaderReadsFromTheArchiveFolder) {
  AssetLoader loader("Cats");
  EXPECT_EQ(loader.AddressOf("Whisker"), "Archives/Cats/Whisker");
  EXPECT_NE(loader.LoadAsset<TemplateAsset>("Whisker"), nullptr);
  EXPECT_EQ(loader.LoadAsset<TemplateAsset>("None"), nullptr);
  // Joined to the archive folder, this name would lead to Stages/Stage001, which the fixture did
  // write. Null therefore shows that the name was refused, not that the file was missing.
  EXPECT_EQ(loader.LoadAsset<TemplateAsset>("../../Stages/Stage001"), nullptr);
  bool called = false;
  GameObject::Create("M")->AddComponent<AssetArchiveManager>()->LoadAsset("Cats", [&](AssetLoader& l) {
    called = true;
    EXPECT_EQ(l.archiveName(), "Cats");
  });
  EXPECT_TRUE(called);
}

namespace {
// Turns each pair of hex digits into one byte, so "8950" gives 0x89 and 0x50. The loop stops when
// fewer than two digits remain, which drops an odd last one.
std::string Bytes(const char* hex) {
  std::string out;
  for (const char* p = hex; p[0] && p[1]; p += 2) out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
  return out;
}
}  // namespace

TEST_F(CatalogTest, ArchiveLoaderFillsSpriteRenderersAndImages) {
  // The fixture registers only the data components and its own two, so the renderer and UI types
  // must be added before the scene that names them is loaded.
  RegisterRenderComponents();
  RegisterUIComponents();
  // A 2 x 1 PNG.
  content.Write("Archives/Icons/dot.png",
                Bytes("89504e470d0a1a0a0000000d4948445200000002000000010806000000f4227f8a0000000e49444154789c63f8cf"
                      "c00042ff010ff903fd851199760000000049454e44ae426082"));
  // The same image is requested by two packs, once for a SpriteRenderer and once for an Image. The
  // second pack also lists an object without an Image and a null target, to show that neither
  // stops the scene from loading.
  content.Write("Scenes/Sprites.json", R"({"objects": [
    {"name": "Manager", "components": [{"type": "AssetArchiveManager"}]},
    {"name": "World", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
     "children": [{"name": "Icon", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]},
    {"name": "Plain"},
    {"name": "Loader", "components": [{"type": "AssetArchiveLoader", "archiveInfos": [{
      "archivePath": "Icons",
      "loadPacks": [{"assetName": "dot", "targetObjects": [{"ref": "World"}], "targetAssetType": "WorldSprite"},
                    {"assetName": "dot", "targetObjects": [{"ref": "Canvas/Icon"}, {"ref": "Plain"}, null],
                     "targetAssetType": "UiImage"}]}]}]}
  ]})");
  ASSERT_NE(engine->LoadSceneNow("Sprites", LoadSceneMode::Single), nullptr);
  auto* world = GameObject::Find("World")->GetComponent<SpriteRenderer>();
  auto* icon = GameObject::Find("Canvas/Icon")->GetComponent<Image>();
  ASSERT_TRUE(world && icon);
  ASSERT_NE(world->sprite, nullptr);
  EXPECT_EQ(world->sprite->rect().width, 2.0f);
  // Both packs end up with the same sprite object, not with two equal ones.
  EXPECT_EQ(icon->sprite(), world->sprite);
  EXPECT_TRUE(Log::Contains("sprite 'dot': Plain has no Image"));
}
