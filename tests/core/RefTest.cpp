/*
 * Checks that a Ref reads as empty as soon as its target is destroyed, and stays empty when later
 * objects take over the slot.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/core/Recorder.h"

TEST(RefTest, ReadsEmptyOnceTargetIsDestroyedAndNeverMatchesAReusedSlot) {
  Engine e;
  GameObject* go = GameObject::Create("A");
  Recorder* r = go->AddComponent<Recorder>();
  Ref<GameObject> goRef = go;
  Ref<Recorder> rRef = r;
  // A reference to a derived type converts to one of its base and finds the same component.
  Ref<Component> asBase = rRef;
  EXPECT_EQ(goRef.Get(), go);
  EXPECT_EQ(asBase.Get(), r);

  Object::Destroy(go);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(rRef) << "components of a destroyed object read as destroyed too";
  e.RunFrame();
  EXPECT_FALSE(goRef);

  // New objects reuse the freed slots; the old handles must not see them.
  std::vector<GameObject*> fresh;
  // Several objects are made so that a freed slot is likely to be taken again.
  for (int i = 0; i < 8; ++i) fresh.push_back(GameObject::Create("N"));
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(rRef);
  EXPECT_EQ(Ref<GameObject>(fresh[0]).Get(), fresh[0]);
}

TEST(RefTest, DestroyedComponentAloneLeavesItsObject) {
  Engine e;
  GameObject* go = GameObject::Create("A");
  Recorder* r = go->AddComponent<Recorder>();
  Ref<Recorder> rRef = r;
  // Destroys only the component; its object and references to that object stay valid.
  Object::DestroyImmediate(r);
  EXPECT_FALSE(rRef);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go));
}
