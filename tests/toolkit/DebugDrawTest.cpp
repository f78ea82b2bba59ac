#include "game/toolkit/DebugDrawExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "tests/render/RenderFixture.h"

namespace {
// Draws a unit line along its own x axis every frame, in red.
class LineDrawer : public Behaviour {
 public:
  void Update() override {
    DebugDrawExtensions::ChangeMatrix(*transform(), [] {
      DebugDrawExtensions::ChangeColor(Color(1, 0, 0, 1), [] { Gizmos::DrawLine({-1, 0, 0}, {1, 0, 0}); });
    });
  }
};

class DebugDraw : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ComponentRegistry::Register<LineDrawer>("LineDrawer");
    MakeCamera(5, Color(0, 0, 0, 1));  // 20 pixels a unit
    GameObject* node = GameObject::Create("Node");
    node->transform()->SetPosition({2, 1.025f, 0});  // the line runs through the middle of row 120
    node->transform()->SetLocalScale({2, 2, 2});
    node->AddComponent<LineDrawer>();
  }
};
}  // namespace

TEST_F(DebugDraw, LinesFollowTheNodeMatrixAndColourWhileShown) {
  // Hidden (the default): nothing is gathered or drawn.
  FrameImage hidden = Frame();
  EXPECT_TRUE(Near(hidden.at(140, 120), Color32(0, 0, 0, 255)));
  EXPECT_TRUE(Gizmos::lines().empty());

  Gizmos::SetShown(true);
  FrameImage img = Frame();
  // World (0, 1) to (4, 1): pixels x 100..180 on row 120.
  EXPECT_TRUE(Near(img.at(140, 120), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(img.at(104, 120), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(img.at(60, 120), Color32(0, 0, 0, 255)));
  EXPECT_TRUE(Near(img.at(140, 130), Color32(0, 0, 0, 255)));
  EXPECT_TRUE(Gizmos::lines().empty());  // dropped at the end of the frame
  // Colour and matrix are back to what they were.
  EXPECT_EQ(Gizmos::color(), Color::white());
  EXPECT_EQ(Gizmos::matrix().MultiplyPoint3x4({1, 1, 1}), Vector3(1, 1, 1));
}

TEST_F(DebugDraw, StateComesBackWhenTheActionThrows) {
  Gizmos::SetColor(Color(0, 0, 1, 1));
  EXPECT_THROW(DebugDrawExtensions::ChangeColor(Color(1, 0, 0, 1), [] { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_EQ(Gizmos::color(), Color(0, 0, 1, 1));
  Transform* t = GameObject::Create("T")->transform();
  t->SetPosition({5, 0, 0});
  Vector3 inside;
  EXPECT_THROW(DebugDrawExtensions::ChangeMatrix(*t,
                                                 [&] {
                                                   inside = Gizmos::matrix().MultiplyPoint3x4({0, 0, 0});
                                                   throw std::runtime_error("x");
                                                 }),
               std::runtime_error);
  EXPECT_EQ(inside, Vector3(5, 0, 0));
  EXPECT_EQ(Gizmos::matrix().MultiplyPoint3x4({0, 0, 0}), Vector3(0, 0, 0));
}
