/*
 * Checks how the asset catalog shares, counts, keeps and drops loaded assets, and which addresses
 * it refuses. Callers hold shared handles, or name an object that holds the load for them, and the
 * reference count reports those holds only. Types registered with a size function stay in memory
 * after their last handle is gone, up to a byte budget. Going over it drops the least recently
 * loaded of the released ones, at a load, a trim, a budget change or a scene change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestContent.h"

namespace {
TEST(AssetCatalogTest, LoadsAreSharedCountedAndReleasedWithTheirObject) {
  TestContent c;
  c.Write("Data/a.txt", "alpha");
  Engine e{EngineOptions{c.root(), nullptr}};
  AssetCatalog& cat = e.assets();
  auto first = cat.Load<TextAsset>("Data/a");
  ASSERT_NE(first, nullptr);
  auto second = cat.Load<TextAsset>("Data/a");
  EXPECT_EQ(first, second);
  EXPECT_EQ(cat.RefCount("Data/a", typeid(TextAsset)), 2);
  first.reset();
  second.reset();
  EXPECT_EQ(cat.RefCount("Data/a", typeid(TextAsset)), 0);

  GameObject* owner = GameObject::Create("Owner");
  // The returned handle is dropped at once, so the count of 1 below comes from the owner alone.
  cat.Load<TextAsset>("Data/a", owner);
  EXPECT_EQ(cat.RefCount("Data/a", typeid(TextAsset)), 1) << "the object holds the load";
  Object::Destroy(owner);
  // Destroy takes effect while a frame runs, so the hold ends only here.
  e.RunFrame();
  EXPECT_EQ(cat.RefCount("Data/a", typeid(TextAsset)), 0);
}

TEST(AssetCatalogTest, AddressesCannotLeaveTheContentRoot) {
  TestContent c;
  TestContent outside;
  outside.Write("secret.txt", "secret");
  c.Write("ok.txt", "fine");
  // The target of the link exists, so a null result for it comes from the refusal to leave the
  // root and not from a missing file.
  std::filesystem::create_symlink(outside.root() / "secret.txt", c.root() / "link.txt");
  Engine e{EngineOptions{c.root(), nullptr}};
  for (const char* bad : {"../secret", "/etc/passwd", "a/../../secret", "a//b", "./ok", "a\\b", "", "link"}) {
    EXPECT_EQ(e.assets().Load<TextAsset>(bad), nullptr) << bad;
  }
  // A plain address still loads, so the nulls above are refusals and not a catalog that finds
  // nothing.
  EXPECT_NE(e.assets().Load<TextAsset>("ok"), nullptr);
}

TEST(AssetCatalogTest, UnknownAddressYieldsNoAssetAndLogs) {
  TestContent c;
  Engine e{EngineOptions{c.root(), nullptr}};
  EXPECT_EQ(e.assets().Load<TextAsset>("Nope/none"), nullptr);
  EXPECT_TRUE(Log::Contains("asset 'Nope/none': no content file for address 'Nope/none'"));
}
}  // namespace

namespace {
// An asset of a retained type whose loads are counted; each file is 100 bytes.
struct Blob : Asset {};

class RetainedCatalogTest : public ::testing::Test {
 protected:
  RetainedCatalogTest() {
    for (const char* name : {"a", "b", "c", "d", "e"}) content.Write(std::string("Blobs/") + name + ".blob", "x");
    engine = std::make_unique<Engine>(EngineOptions{content.root(), nullptr});
    // The loader counts its calls, which lets the tests tell a kept asset from one read again. The
    // size function at the end is what makes the type retained; it reports 100 bytes whatever the
    // file holds.
    engine->assets().RegisterType<Blob>(
        {".blob"},
        [this](const std::filesystem::path&, const std::string&) {
          ++loads;
          return std::make_shared<Blob>();
        },
        [](const Asset&) { return size_t{100}; });
  }
  AssetCatalog& cat() { return engine->assets(); }
  // A caller that ignores the result releases the asset again by the end of the statement.
  std::shared_ptr<Blob> Get(const char* name) { return cat().Load<Blob>(std::string("Blobs/") + name); }
  bool Retained(const char* name) { return cat().IsRetained(std::string("Blobs/") + name, typeid(Blob)); }

  TestContent content;
  std::unique_ptr<Engine> engine;
  int loads = 0;
};

TEST_F(RetainedCatalogTest, AReleasedAssetComesBackWithoutASecondLoad) {
  // A weak pointer holds nothing, so once the temporary handle is gone only the catalog keeps the
  // asset alive.
  std::weak_ptr<Blob> first = Get("a");
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(Retained("a"));
  EXPECT_EQ(cat().RefCount("Blobs/a", typeid(Blob)), 0) << "the catalog's own hold is not a handle";
  EXPECT_EQ(cat().retainedCount(), 1);
  EXPECT_EQ(cat().retainedBytes(), 100u);
  auto again = Get("a");
  EXPECT_EQ(again, first.lock());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(cat().RefCount("Blobs/a", typeid(Blob)), 1);
  EXPECT_FALSE(Retained("a")) << "in use";
  EXPECT_EQ(cat().retainedBytes(), 0u) << "one in use does not count";
}

TEST_F(RetainedCatalogTest, ReleasedOnesPastTheBudgetGoLeastRecentlyLoadedFirstAndOnesInUseStay) {
  // Room for two released blobs of 100 bytes, but not for three.
  cat().SetRetainBudget(250);
  auto held = Get("a");  // the oldest load, but in use throughout
  std::weak_ptr<Blob> b = Get("b");
  Get("c");
  Get("d");
  // Checked at each load (d was in use then) and at a trim: b, c, d
  // released make 300 bytes, so b goes.
  EXPECT_FALSE(b.expired());
  cat().Trim();
  EXPECT_TRUE(b.expired());
  EXPECT_FALSE(Retained("b"));
  EXPECT_TRUE(Retained("c"));
  EXPECT_TRUE(Retained("d"));
  EXPECT_EQ(cat().retainedBytes(), 200u);
  EXPECT_EQ(loads, 4);

  // Coming from memory it needs no load, but it moves behind d in the order of release, and that
  // decides which one goes next.
  Get("c");  // loaded again: now the most recent
  EXPECT_EQ(loads, 4);
  Get("e");
  cat().Trim();  // c, d, e: d is the least recently loaded
  EXPECT_TRUE(Retained("c"));
  EXPECT_FALSE(Retained("d"));
  EXPECT_TRUE(Retained("e"));

  // The five names took one load each, so reading b again makes six.
  Get("b");  // gone before, so read again
  EXPECT_EQ(loads, 6);

  // A budget of zero lets go of every released asset right away, without a call to Trim.
  cat().SetRetainBudget(0);
  EXPECT_EQ(cat().retainedCount(), 0);
  EXPECT_EQ(cat().RefCount("Blobs/a", typeid(Blob)), 1);
  EXPECT_EQ(Get("a"), held) << "an asset in use is never let go";
  EXPECT_EQ(loads, 6);
}

TEST_F(RetainedCatalogTest, TypesWithoutASizeAreNotRetained) {
  content.Write("Data/t.txt", "text");
  // TextAsset has no size function here, so it goes with its last handle, the temporary of this
  // line.
  std::weak_ptr<TextAsset> t = cat().Load<TextAsset>("Data/t");
  EXPECT_TRUE(t.expired());
  EXPECT_FALSE(cat().IsRetained("Data/t", typeid(TextAsset)));
  EXPECT_EQ(cat().retainedCount(), 0);
}

TEST_F(RetainedCatalogTest, ASceneChangeTrimsWhatItsObjectsReleased) {
  content.Write("settings/build.json", R"({"scenes": ["Empty"]})");
  content.Write("Scenes/Empty.json", R"({"objects": []})");
  // Assigning the new engine directly would build it while the old one still existed.
  engine.reset();  // one engine at a time
  engine = std::make_unique<Engine>(EngineOptions{content.root(), nullptr});
  engine->assets().RegisterType<Blob>({".blob"}, [](const std::filesystem::path&, const std::string&) {
    return std::make_shared<Blob>();
  }, [](const Asset&) { return size_t{100}; });
  cat().SetRetainBudget(100);
  GameObject* owner = GameObject::Create("Owner");
  cat().Load<Blob>("Blobs/a", owner);
  cat().Load<Blob>("Blobs/b", owner);
  EXPECT_EQ(cat().retainedCount(), 0);
  // The change happens in the next frame. It destroys the owner, which releases both blobs, and
  // the trim then drops a, the earlier load, and keeps b.
  SceneManager::LoadScene("Empty");  // single: the owner goes with its scene
  engine->RunFrame();
  EXPECT_EQ(cat().retainedCount(), 1) << "200 released bytes trimmed to the budget of 100";
  EXPECT_TRUE(cat().IsRetained("Blobs/b", typeid(Blob)));
}
}  // namespace
