#include <gtest/gtest.h>

#include <thread>

#include "engine/core/ComponentCast.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
struct IShape {
  virtual ~IShape() = default;
  virtual int Corners() const = 0;
};
struct Base : Behaviour {};
struct Derived : Base {};
struct Square : Derived, IShape {
  int Corners() const override { return 4; }
};
struct Other : Behaviour {};

class ComponentCastTest : public ::testing::Test {
 protected:
  ComponentCastTest() {
    ComponentRegistry::Register<Base>("CastTestBase");
    ComponentRegistry::Register<Derived>("CastTestDerived");
    ComponentRegistry::Register<Square>("CastTestSquare");
    ComponentRegistry::Register<Other>("CastTestOther");
  }
  Engine engine;
};

// Every pair of class and target answers as dynamic_cast does, the first
// time (the answer is worked out) and every time after (it is remembered),
// the pointer included where a second base moves it.
TEST_F(ComponentCastTest, AnswersAsDynamicCastColdAndWarm) {
  GameObject* go = GameObject::Create("Holder");
  Component* all[] = {go->AddComponent<Base>(), go->AddComponent<Derived>(), go->AddComponent<Square>(),
                      go->AddComponent<Other>(), go->transform()};
  for (int pass = 0; pass < 3; ++pass) {
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Square>(c), dynamic_cast<Square*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Other>(c), dynamic_cast<Other*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c)) << pass;
      EXPECT_EQ(ComponentCast<IShape>(c), dynamic_cast<IShape*>(c)) << pass;
      const Component* k = c;
      EXPECT_EQ(ComponentCast<Derived>(k), dynamic_cast<const Derived*>(k)) << pass;
    }
  }
  EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
  ASSERT_NE(ComponentCast<IShape>(all[2]), nullptr);
  EXPECT_EQ(ComponentCast<IShape>(all[2])->Corners(), 4);

  // The object's own searches go through it.
  EXPECT_EQ(go->GetComponent<Derived>(), all[1]);
  EXPECT_EQ(go->GetComponents<Base>().size(), 3u);
  int shapes = 0;
  go->ForEachComponent<IShape>([&](IShape* s) { shapes += s->Corners(); });
  EXPECT_EQ(shapes, 4);
}

// The table is each thread's own: another thread asking the same questions
// gets the same answers without touching this thread's table.
TEST_F(ComponentCastTest, EachThreadKeepsItsOwnAnswers) {
  GameObject* go = GameObject::Create("Holder");
  Component* square = go->AddComponent<Square>();
  Component* other = go->AddComponent<Other>();
  EXPECT_NE(ComponentCast<Derived>(square), nullptr);
  bool squareIsDerived = false, otherIsDerived = true;
  std::thread t([&] {
    squareIsDerived = ComponentCast<Derived>(square) != nullptr;
    otherIsDerived = ComponentCast<Derived>(other) != nullptr;
  });
  t.join();
  EXPECT_TRUE(squareIsDerived);
  EXPECT_FALSE(otherIsDerived);
  EXPECT_EQ(ComponentCast<Derived>(other), nullptr);
}
}  // namespace
