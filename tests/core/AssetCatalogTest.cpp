#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
  cat.Load<TextAsset>("Data/a", owner);
  EXPECT_EQ(cat.RefCount("Data/a", typeid(TextAsset)), 1) << "the object holds the load";
  Object::Destroy(owner);
  e.RunFrame();
  EXPECT_EQ(cat.RefCount("Data/a", typeid(TextAsset)), 0);
}

TEST(AssetCatalogTest, AddressesCannotLeaveTheContentRoot) {
  TestContent c;
  TestContent outside;
  outside.Write("secret.txt", "secret");
  c.Write("ok.txt", "fine");
  std::filesystem::create_symlink(outside.root() / "secret.txt", c.root() / "link.txt");
  Engine e{EngineOptions{c.root(), nullptr}};
  for (const char* bad : {"../secret", "/etc/passwd", "a/../../secret", "a//b", "./ok", "a\\b", "", "link"}) {
    EXPECT_EQ(e.assets().Load<TextAsset>(bad), nullptr) << bad;
  }
  EXPECT_NE(e.assets().Load<TextAsset>("ok"), nullptr);
}

TEST(AssetCatalogTest, UnknownAddressYieldsNoAssetAndLogs) {
  TestContent c;
  Engine e{EngineOptions{c.root(), nullptr}};
  EXPECT_EQ(e.assets().Load<TextAsset>("Nope/none"), nullptr);
  EXPECT_TRUE(Log::Contains("asset 'Nope/none': no content file for address 'Nope/none'"));
}
}  // namespace
