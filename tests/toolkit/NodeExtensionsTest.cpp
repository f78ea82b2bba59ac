/*
 * Builds small transform trees and checks helpers that search them, change them and move their
 * nodes. The searches hand each hit to a callback and return whether there was one, so the tests
 * collect labels or names and compare their order. The transform tests follow one node through a
 * chain of edits, where each expected value depends on the steps before it. The fixture supplies
 * the engine and a shared sample tree that a test builds on request.
 */
#include "game/toolkit/NodeExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"

using NE = NodeExtensions;

namespace {
// The label tells apart several components of the same type, so a test can see which one was found
// and in what order.
class Tag : public Behaviour {
 public:
  std::string label;
};
// Never attached to a node, so a search for it has to come back empty.
class Other : public Behaviour {};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

class NodeExtensionsTest : public ::testing::Test {
 protected:
  // Both types are registered before a test body can add components of them.
  void SetUp() override {
    ComponentRegistry::Register<Tag>("NodeExtensionsTest.Tag");
    ComponentRegistry::Register<Other>("NodeExtensionsTest.Other");
  }
  Transform* Make(const std::string& name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
  }
  static Tag* Label(Transform* t, const std::string& label) {
    Tag* tag = t->gameObject()->AddComponent<Tag>();
    tag->label = label;
    return tag;
  }
  // root
  //   a (tag "a")
  //     a1 (tag "a1", tag "a1b")
  //   b
  //     b1 (tag "b1")
  //       b11 (tag "b11")
  //   c (tag "c")
  void BuildTree() {
    root = Make("root");
    a = Make("a", root);
    a1 = Make("a1", a);
    b = Make("b", root);
    b1 = Make("b1", b);
    b11 = Make("b11", b1);
    c = Make("c", root);
    Label(a, "a");
    Label(a1, "a1");
    Label(a1, "a1b");
    Label(b1, "b1");
    Label(b11, "b11");
    Label(c, "c");
  }
  // Results pile up here across searches, so a test clears the list before checking the next one.
  std::vector<std::string> labels;
  std::function<void(Tag*)> collect = [this](Tag* t) { labels.push_back(t->label); };
  // As a member the engine exists before SetUp and before any object is created, and each test
  // gets its own.
  Engine engine;
  // These stay null until BuildTree runs; a test that needs another shape builds its own nodes
  // instead.
  Transform *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr, *b11 = nullptr, *c = nullptr;
};

std::vector<std::string> Names(const std::vector<Transform*>& ts) {
  std::vector<std::string> out;
  for (Transform* t : ts) out.push_back(t->gameObject()->name());
  return out;
}
}  // namespace

TEST_F(NodeExtensionsTest, DownwardSearchOrders) {
  BuildTree();
  // Stops at the first direct child that has the component, so c is not reported although it has
  // one too.
  EXPECT_TRUE(NE::FindChildComponent<Tag>(root, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"a"}));
  labels.clear();
  EXPECT_TRUE(NE::FindAllChildComponent<Tag>(root, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "c"})) << "direct children only, first component each";
  labels.clear();
  // The search goes below the direct children if it must but ends at the first hit, so b11 is left
  // out.
  EXPECT_TRUE(NE::FindChildrensComponent<Tag>(b, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"b1"}));
  labels.clear();
  EXPECT_TRUE(NE::FindAllChildrensComponent<Tag>(root, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "a1", "a1b", "b1", "b11", "c"})) << "depth first, all of each";
  labels.clear();
  // The callback fails the test if it runs at all: a false result also promises that nothing was
  // passed on.
  EXPECT_FALSE(NE::FindChildComponent<Other>(root, [](Other*) { FAIL(); }));
  EXPECT_FALSE(NE::FindAllChildrensComponent<Other>(root, [](Other*) { FAIL(); }));
  // Each parent comes before its own children, and the starting node is not part of the list.
  EXPECT_EQ(Names(NE::AllChildrens(root)), (std::vector<std::string>{"a", "a1", "b", "b1", "b11", "c"}));
  EXPECT_TRUE(NE::AllChildrens(b11).empty());
}

TEST_F(NodeExtensionsTest, ChildrensSearchPrefersDirectChildrenOverEarlierSubtrees) {
  root = Make("root");
  Transform* first = Make("first", root);
  Transform* deep = Make("deep", first);
  Transform* second = Make("second", root);
  Label(deep, "deep");
  Label(second, "second");
  // A plain depth-first walk would meet deep first. All direct children are looked at before the
  // search descends, so second wins.
  EXPECT_TRUE(NE::FindChildrensComponent<Tag>(root, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"second"}));
  // By name too: a direct child named "x" beats a grandchild named "x" found earlier.
  Make("x", first);
  Transform* direct = Make("x", root);
  Transform* found = nullptr;
  EXPECT_TRUE(NE::FindChildrensByName(root, "x", [&](Transform* t) { found = t; }));
  EXPECT_EQ(found, direct);
  EXPECT_TRUE(NE::FindChildrensByName(root, "deep", [&](Transform* t) { found = t; }));
  EXPECT_EQ(found, deep);
  // The singular form looks at direct children only, so the grandchild found just above stays out
  // of reach.
  EXPECT_FALSE(NE::FindChildByName(root, "deep", [](Transform*) { FAIL(); }));
  EXPECT_FALSE(NE::FindChildrensByName(root, "nope", [](Transform*) { FAIL(); }));
}

TEST_F(NodeExtensionsTest, UpwardSearchesStartAtTheParent) {
  BuildTree();
  Label(root, "root");
  EXPECT_TRUE(NE::FindParentsComponent<Tag>(b11, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"b1"})) << "the node's own component is not a parent's";
  labels.clear();
  // b has no tag and is passed over without ending the climb; root was given one for this test.
  EXPECT_TRUE(NE::FindAllParentsComponent<Tag>(b11, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"b1", "root"}));
  std::vector<Transform*> parents;
  // Parents are reported from the nearest upward, ending with the root.
  EXPECT_TRUE(NE::FindAllParents(b11, [&](Transform* t) { parents.push_back(t); }));
  EXPECT_EQ(Names(parents), (std::vector<std::string>{"b1", "b", "root"}));
  Transform* hit = nullptr;
  EXPECT_TRUE(NE::FindParentByName(b11, "b", [&](Transform* t) { hit = t; }));
  EXPECT_EQ(hit, b);
  // Neither b1 nor b contains "oo", so the climb goes on to root.
  EXPECT_TRUE(NE::FindParentByContainsName(b11, "oo", [&](Transform* t) { hit = t; }));
  EXPECT_EQ(hit, root);
  EXPECT_FALSE(NE::FindParentByName(b11, "b11", [](Transform*) { FAIL(); }));
  EXPECT_FALSE(NE::FindAllParents(root, [](Transform*) { FAIL(); }));
  labels.clear();
  EXPECT_TRUE(NE::FindComponents<Tag>(a1, collect));
  EXPECT_EQ(labels, (std::vector<std::string>{"a1", "a1b"}));
  // Looks at the node itself only: b has no tag, and the one on its child b1 does not count.
  EXPECT_FALSE(NE::FindComponent<Tag>(b, collect));
}

TEST_F(NodeExtensionsTest, SearchesSurviveTheCallbackDestroyingNodes) {
  BuildTree();
  // The callback destroys the next sibling's subtree while the walk is on.
  EXPECT_TRUE(NE::FindAllChildrensComponent<Tag>(root, [&](Tag* t) {
    labels.push_back(t->label);
    // Takes b, b1 and b11 out of the tree at once, while the walk is still at a. Nodes noted
    // earlier in the walk may therefore be gone by the time it gets to them.
    if (t->label == "a") Object::DestroyImmediate(b->gameObject());
  }));
  // b1 and b11 are missing because they were destroyed before their turn, yet the walk still
  // reaches c behind them.
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "a1", "a1b", "c"}));
}

TEST_F(NodeExtensionsTest, DestroyAllChildrensEmptiesTheNodeNow) {
  BuildTree();
  NE::DestroyAllChildrens(root);
  // The children are gone straight after the call, with no frame run in between.
  EXPECT_EQ(root->childCount(), 0);
  NE::DestroyAllChildrens(root);  // nothing left: fine
  EXPECT_EQ(root->childCount(), 0);
}

TEST_F(NodeExtensionsTest, PathAndLayers) {
  BuildTree();
  EXPECT_EQ(NE::GetPath(b11), "root/b/b1/b11");
  EXPECT_EQ(NE::GetPath(root), "root");
  // The layer goes to the node and everything below it; the sibling a keeps layer 0.
  NE::SetLayer(b, 5);
  EXPECT_EQ(b->gameObject()->layer(), 5);
  EXPECT_EQ(b11->gameObject()->layer(), 5);
  EXPECT_EQ(a->gameObject()->layer(), 0);
  NE::SetLayer(b, "Default");
  EXPECT_EQ(b11->gameObject()->layer(), 0);
  // Layers run from 0 to 31, so 32 is the first number out of range. An unknown name raises a
  // different exception from a bad number.
  EXPECT_THROW(NE::SetLayer(b, 32), std::out_of_range);
  EXPECT_THROW(NE::SetLayer(b, -1), std::out_of_range);
  EXPECT_THROW(NE::SetLayer(b, "No Such Layer"), std::invalid_argument);
}

TEST_F(NodeExtensionsTest, PositionRotationAndScaleComponents) {
  Transform* parent = Make("p");
  parent->SetPosition({10, 0, 0});
  Transform* t = Make("t", parent);
  // The value is a world coordinate: with the parent at x = 10, world 12 is stored as local 2.
  NE::SetPositionX(t, 12);
  ExpectNear(t->position(), {12, 0, 0});
  ExpectNear(t->localPosition(), {2, 0, 0});
  NE::AddPositionY(t, 3);
  NE::AddPositionZ(t, -1);
  ExpectNear(t->position(), {12, 3, -1});
  NE::SetPosition(t, Vector2{1, 1});
  ExpectNear(t->position(), {1, 1, -1});  // 2D forms keep z
  NE::AddPosition(t, Vector2{1, 2});
  ExpectNear(t->position(), {2, 3, -1});
  // Local x and y become 0 while z stays -1, so in the world the node sits at the parent's x of
  // 10.
  NE::SetLocalPosition(t, Vector2{0, 0});
  ExpectNear(t->position(), {10, 0, -1});
  NE::AddLocalPositionX(t, 1);
  NE::SetLocalPositionZ(t, 4);
  ExpectNear(t->localPosition(), {1, 0, 4});

  NE::SetEulerAnglesZ(t, 30);
  EXPECT_NEAR(t->eulerAngles().z, 30, 1e-3f);
  NE::AddEulerAnglesZ(t, 15);
  EXPECT_NEAR(t->eulerAngles().z, 45, 1e-3f);
  parent->SetEulerAngles({0, 0, 10});  // carries the child along
  EXPECT_NEAR(t->eulerAngles().z, 55, 1e-3f);
  // The child's local angle was still 45, so this makes it 50 locally and 60 in the world. Setting
  // the world angle to 20 then leaves 20 - 10 = 10 locally.
  NE::AddLocalEulerAnglesZ(t, 5);
  EXPECT_NEAR(t->localEulerAngles().z, 50, 1e-3f);
  NE::SetEulerAnglesZ(t, 20);
  EXPECT_NEAR(t->localEulerAngles().z, 10, 1e-3f);
  NE::SetLocalEulerAnglesZ(t, 0);
  EXPECT_NEAR(t->eulerAngles().z, 10, 1e-3f);

  NE::SetLocalScale(t, 2.0f);
  ExpectNear(t->localScale(), {2, 2, 2});
  // x goes 2 * 3 + 1 = 7, while y and z go 2 + 1 = 3. The 2D forms below leave that z of 3 alone
  // until SetLocalScaleZ.
  NE::MulLocalScaleX(t, 3);
  NE::AddLocalScale(t, 1);
  ExpectNear(t->localScale(), {7, 3, 3});
  NE::SetLocalScale(t, Vector2{1, 1});
  NE::MulLocalScale(t, Vector2{2, 4});
  ExpectNear(t->localScale(), {2, 4, 3});
  NE::SetLocalScaleZ(t, 1);
  ExpectNear(t->localScale(), {2, 4, 1});
}

TEST_F(NodeExtensionsTest, NearChecksOnWorldAndLocalPositions) {
  Transform* parent = Make("p");
  parent->SetPosition({100, 0, 0});
  Transform* x = Make("x", parent);
  Transform* y = Make("y");
  // Both nodes get the local position (3, 4, 0), but the parent at x = 100 puts them 100 apart in
  // the world.
  x->SetLocalPosition({3, 4, 0});
  y->SetPosition({3, 4, 0});
  EXPECT_FALSE(NE::NearCheck(x, y, 5));
  EXPECT_TRUE(NE::LocalNearCheck(x, y, 0.001f)) << "same local position";
  // The offset (3, 4) has length 5, so a limit of exactly 5 passes and 4.9 does not: the limit
  // itself counts as near.
  EXPECT_TRUE(NE::NearCheck(x, Vector3{100, 0, 0}, 5));
  EXPECT_FALSE(NE::NearCheck(x, Vector3{100, 0, 0}, 4.9f));
  // The axis forms ignore the other coordinates: y is 4 for both nodes and passes with a limit of
  // 0, although x differs by 100.
  EXPECT_TRUE(NE::NearCheckY(x, y, 0));
  EXPECT_FALSE(NE::NearCheckX(x, y, 96));
  EXPECT_TRUE(NE::NearCheckX(x, y, 100));
  EXPECT_TRUE(NE::LocalNearCheckX(x, Vector3{3, 99, 99}, 0));
}

TEST_F(NodeExtensionsTest, ParentingWithAndWithoutKeepingTheState) {
  Transform* parent = Make("p");
  parent->SetPosition({5, 0, 0});
  parent->SetEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  Transform* child = Make("c");
  child->SetPosition({1, 1, 0});
  child->SetEulerAngles({0, 0, 30});
  child->SetLocalScale({3, 3, 3});
  // AddChild discards the child's own placement: the local position becomes zero and the scale
  // one, so it lands on the parent at (5, 0, 0).
  NE::AddChild(parent, child);
  EXPECT_EQ(child->parent(), parent);
  ExpectNear(child->localPosition(), {0, 0, 0});
  ExpectNear(child->localScale(), {1, 1, 1});
  ExpectNear(child->position(), {5, 0, 0});

  Transform* kept = Make("k");
  kept->SetPosition({1, 1, 0});
  kept->SetEulerAngles({0, 0, 30});
  kept->SetLocalScale({3, 3, 3});
  NE::SetParentKeepState(kept, parent);
  EXPECT_EQ(kept->parent(), parent);
  ExpectNear(kept->position(), {1, 1, 0});
  EXPECT_NEAR(kept->eulerAngles().z, 30, 1e-3f);
  // With the parent scaled by 2, a local scale of 3 makes the node twice as large in the world as
  // before, while its world position and angle are kept.
  ExpectNear(kept->localScale(), {3, 3, 3});  // the local scale, not the world one
}

TEST_F(NodeExtensionsTest, BoundsThroughTheTransform) {
  // A type local to the test is enough, because the helpers work on whatever has a center and a
  // size and return the same type.
  struct Box {
    Vector3 center, size;
  };
  Transform* t = Make("t");
  t->SetPosition({10, 0, 0});
  t->SetLocalScale({2, 3, 1});
  // The center (1, 1, 0) is scaled to (2, 3, 0) and moved by 10 to (12, 3, 0). The size is only
  // scaled, from (2, 2, 2) to (4, 6, 2).
  const Box out = NE::TransformBounds(t, Box{{1, 1, 0}, {2, 2, 2}});
  ExpectNear(out.center, {12, 3, 0});
  ExpectNear(out.size, {4, 6, 2});
  // The inverse must lead back to the box it started from, which checks both directions against
  // each other.
  const Box back = NE::InverseTransformBounds(t, out);
  ExpectNear(back.center, {1, 1, 0});
  ExpectNear(back.size, {2, 2, 2});
}

TEST_F(NodeExtensionsTest, ForwardAngleTowardATarget) {
  Transform* t = Make("t");  // forward is +z
  Transform* target = Make("target");
  target->SetPosition({1, 0, 0});
  // The angle is signed: seen from a node facing +z, a target toward +x is at +90 and one toward
  // -x at -90.
  EXPECT_NEAR(NE::ForwardToTargetPositionXZAngle(t, target), 90.0f, 1e-3f);
  EXPECT_NEAR(NE::ForwardToTargetPositionXZAngle(t, Vector3{-1, 0, 0}), -90.0f, 1e-3f);
}
