/*
 * Checks which layer pairs may collide, first in the world the fixture builds and then in a
 * separate PhysicsLayers loaded from small JSON texts. The second part also checks that bad
 * entries are logged and skipped while good ones still apply.
 */
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

TEST_F(PhysicsTest, ContentNamesAndMatrixAreLoaded) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("DrawArea"), 8);
  const int area = LayerMask::NameToLayer("DrawArea");
  EXPECT_FALSE(world->layers().Collides(area, 0));
  EXPECT_FALSE(world->layers().Collides(0, area));
  EXPECT_TRUE(world->layers().Collides(0, 0));
  EXPECT_TRUE(world->layers().Collides(0, LayerMask::NameToLayer("Vehicle")));
}

TEST(PhysicsLayers, ReadsPairsAndReportsBadOnes) {
  // Layer names are shared by the whole process, so the test sets names again at its end instead
  // of leaving these behind.
  LayerMask::SetNames({"Default", "A", "B"});
  PhysicsLayers layers;
  Log::Clear();
  // Two of the four entries are usable: A with B by name, and layer 2 with itself by number. Hence
  // the result 2.
  auto doc = nlohmann::json::parse(R"({"collision": {"ignore": [["A", "B"], ["A", "Nope"], "A", [2, 2]]}})");
  EXPECT_EQ(layers.Load(doc, "layers.json"), 2);
  EXPECT_FALSE(layers.Collides(1, 2));
  EXPECT_FALSE(layers.Collides(2, 1));
  EXPECT_FALSE(layers.Collides(2, 2));
  EXPECT_TRUE(layers.Collides(1, 1));
  EXPECT_TRUE(layers.Collides(0, 2));
  // Bits 1 and 2 are cleared, leaving 0xFFFFFFF9.
  EXPECT_EQ(layers.MaskOf(2), ~0u & ~(1u << 1) & ~(1u << 2));
  EXPECT_TRUE(Log::Contains("layers.json: collision.ignore[1] names an unknown layer: [\"A\",\"Nope\"]"));
  EXPECT_TRUE(Log::Contains("layers.json: collision.ignore[2] must be a pair of layer names, got \"A\""));
  EXPECT_TRUE(layers.Collides(-1, 40));  // out of range never filters
  layers.SetIgnore(1, 2, false);
  EXPECT_TRUE(layers.Collides(1, 2));

  Log::Clear();
  EXPECT_EQ(layers.Load(nlohmann::json::parse(R"({"collision": []})"), "x.json"), 0);
  EXPECT_TRUE(Log::Contains("x.json: \"collision\" must be an object with an \"ignore\" list"));
  EXPECT_EQ(layers.Load(nlohmann::json::parse(R"({"layers": []})"), "x.json"), 0);
  LayerMask::SetNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"});
}

}  // namespace
