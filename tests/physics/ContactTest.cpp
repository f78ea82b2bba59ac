/*
 * Lets bodies fall, rise and fly into each other and checks the collision and trigger events that
 * follow. ContactRecorder components log what they hear, with the kind, the other object and the
 * contact normal, and may run a hook during delivery. Several tests use that hook to destroy,
 * disable or create objects in the middle of a batch and then let the world run on. The rest cover
 * repeatable results, shapes changed while in contact, and layers that ignore each other.
 */
#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

namespace {

// edgeGround swaps the box under the body for a line of segments, and circleBody swaps the falling
// box for a circle. The four cases cover each pairing.
struct LandingCase {
  const char* name;
  bool edgeGround;
  bool circleBody;
};

class Landing : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, OneEnterAndNoExitWhileResting) {
  const LandingCase& c = GetParam();
  GameObject* ground;
  if (c.edgeGround) {
    ground = Make("Ground", {0, 0});
    // The body lands at x = 0.3, close to the joint at x = 0, where a box can touch two segments
    // at once. They belong to one collider, so that must still count as a single enter.
    ground->AddComponent<EdgeCollider2D>()->SetPoints({{-10, 0}, {-3, 0}, {0, 0}, {3, 0}, {10, 0}});
  } else {
    ground = Ground(0.0f, 20.0f);
  }
  auto* groundLog = ground->AddComponent<ContactRecorder>();

  Rigidbody2D* body = c.circleBody ? DynamicCircle("Body", {0.3f, 3}, 0.5f) : DynamicBox("Body", {0.3f, 3});
  auto* bodyLog = body->gameObject()->AddComponent<ContactRecorder>();
  Vector2 poseAtEnter;
  bodyLog->hook = [&](ContactRecorder&, const ContactRecorder::Entry& e) {
    // Copied during delivery, because by the end of the run the transform would be right even if
    // the callback had seen an old pose.
    if (e.kind == "CollisionEnter") poseAtEnter = Vector2(body->transform()->position());
  };

  // Long enough to land and then lie still, so a contact that came and went would show as a second
  // enter or an exit.
  Seconds(4.0f);

  EXPECT_EQ(bodyLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(bodyLog->Count("CollisionExit"), 0);
  EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit"), 0);
  // The front() calls below are undefined on an empty log, so this has to stop the test.
  ASSERT_FALSE(bodyLog->log.empty());
  const auto& enter = bodyLog->log.front();
  EXPECT_EQ(enter.other, "Ground");
  EXPECT_GE(enter.points, 1);
  // Normals point from the other collider toward the receiver.
  EXPECT_NEAR(enter.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(groundLog->log.front().normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(groundLog->log.front().other, "Body");
  // Delivered after the step, with the transform already written.
  EXPECT_LT(poseAtEnter.y, 0.6f);
  // Resting on the surface.
  EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body->transform()->position().y, body->position().y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, Landing,
                         ::testing::Values(LandingCase{"BoxOnBox", false, false}, LandingCase{"CircleOnBox", false, true},
                                           LandingCase{"BoxOnEdge", true, false}, LandingCase{"CircleOnEdge", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EdgeCollidesFromBelowToo) {
  GameObject* ceiling = Make("Ceiling", {0, 0});
  ceiling->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {0, 0}, {5, 0}});
  Rigidbody2D* body = DynamicBox("Body", {0, -3});
  // Gravity turned round makes the box rise against the underside of the line. The normal toward
  // the body then points down, and the box stops half its height below, at -0.5.
  body->SetGravityScale(-1.0f);
  auto* log = body->gameObject()->AddComponent<ContactRecorder>();
  Seconds(3.0f);
  EXPECT_EQ(log->Count("CollisionEnter"), 1);
  EXPECT_EQ(log->Count("CollisionExit"), 0);
  // at() throws on an empty log, where an index would be undefined.
  EXPECT_NEAR(log->log.at(0).normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(body->position().y, -0.5f, 0.03f);
}

TEST_F(PhysicsTest, TriggerEnteredByTwoCollidersOfOneBodyAndLeft) {
  GameObject* trigger = Make("Trigger", {5, 0});
  auto* box = trigger->AddComponent<BoxCollider2D>();
  box->SetSize({2, 10});
  box->SetIsTrigger(true);
  auto* triggerLog = trigger->AddComponent<ContactRecorder>();

  // Two colliders on one body: the root's box leads, a child's circle trails by 1.
  Rigidbody2D* body = DynamicBox("Body", {2, 0}, {0.5f, 0.5f});
  body->SetGravityScale(0.0f);
  GameObject* child = Make("Child", {1, 0}, body->transform());
  child->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  auto* bodyLog = body->gameObject()->AddComponent<ContactRecorder>();
  auto* childLog = child->AddComponent<ContactRecorder>();
  // A third recorder on the same object as bodyLog, so the two differ only in being enabled.
  auto* asleep = body->gameObject()->AddComponent<ContactRecorder>();
  asleep->SetEnabled(false);  // disabled components hear nothing
  // What follows needs the circle to belong to the root's body, as the root's recorder is expected
  // to hear both colliders.
  ASSERT_EQ(child->GetComponent<CircleCollider2D>()->attachedRigidbody(), body);
  body->SetVelocity({5, 0});

  Seconds(2.0f);  // from x = 2 to x = 12, through the trigger at 4..6

  std::vector<std::string> kinds;
  for (const auto& e : bodyLog->log) kinds.push_back(e.kind + ":" + e.other);
  // The body's object hears the contacts of both its colliders, the child's included, which makes
  // two enters and two exits.
  EXPECT_EQ(kinds, (std::vector<std::string>{"TriggerEnter:Trigger", "TriggerEnter:Trigger", "TriggerExit:Trigger",
                                             "TriggerExit:Trigger"}));
  std::vector<std::string> seen;
  for (const auto& e : triggerLog->log) seen.push_back(e.kind + ":" + e.other);
  // other names the object that holds the collider, not the one that holds the body, hence Child.
  // The circle runs 1 behind at speed 5, so its events come about 0.2 s after the box's.
  EXPECT_EQ(seen, (std::vector<std::string>{"TriggerEnter:Body", "TriggerEnter:Child", "TriggerExit:Body",
                                            "TriggerExit:Child"}));
  // The child's object hears only its own collider's contacts.
  EXPECT_EQ(childLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(childLog->Count("TriggerExit"), 1);
  EXPECT_EQ(bodyLog->Count("CollisionEnter"), 0);
  EXPECT_TRUE(asleep->log.empty());
  EXPECT_NEAR(body->position().x, 12.0f, 0.05f);  // a trigger does not push
}

// The same scene twice gives the same transcript and the same poses.
TEST(PhysicsDeterminism, SameSceneSameResult) {
  // gtest leaves TestBody pure virtual, so the empty override is what allows the lambda to create
  // the fixture itself, twice within one test.
  struct World : PhysicsTest {
    void TestBody() override {}
  };
  auto run = [] {
    World t;
    // Called by hand, since gtest does this only for fixtures it creates. TearDown comes last,
    // after the bodies and logs have been read.
    t.SetUp();
    PhysicsTest::Ground();
    std::vector<Rigidbody2D*> bodies;
    std::vector<ContactRecorder*> logs;
    for (int i = 0; i < 8; ++i) {
      // Boxes for even i and circles for odd, each 0.3 to the right of the last and 1 higher: i =
      // 3 is a circle at (0.9, 5).
      Rigidbody2D* b = i % 2 ? PhysicsTest::DynamicCircle("C" + std::to_string(i), {0.3f * i, 2.0f + i}, 0.4f)
                             : PhysicsTest::DynamicBox("B" + std::to_string(i), {0.3f * i, 2.0f + i});
      bodies.push_back(b);
      logs.push_back(b->gameObject()->AddComponent<ContactRecorder>());
    }
    t.Seconds(3.0f);
    std::string out;
    for (size_t i = 0; i < bodies.size(); ++i) {
      char buf[96];
      // %a prints the exact value in hexadecimal, where rounded decimals could hide a difference
      // in the last bits.
      std::snprintf(buf, sizeof buf, "%a %a %a|", bodies[i]->position().x, bodies[i]->position().y, bodies[i]->rotation());
      out += buf;
      for (const auto& e : logs[i]->log) out += e.kind + ":" + e.other + ",";
    }
    t.TearDown();
    return out;
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  // Two transcripts without a contact would be equal as well, so this makes sure that something
  // reached the ground.
  EXPECT_NE(first.find("CollisionEnter:Ground"), std::string::npos);
}

// What a callback does to the world on the first collision it hears.
struct CallbackCase {
  const char* name;
  std::function<void(PhysicsTest&, Rigidbody2D* body, GameObject* ground)> action;
  std::function<void(Rigidbody2D* body, ContactRecorder* bodyLog, ContactRecorder* groundLog, GameObject* ground)>
      check;
};

class CallbackChanges : public PhysicsTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackChanges, AreSafeAndTakeEffectAfterTheStep) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  Rigidbody2D* body = DynamicBox("Body", {0, 2});
  auto* bodyLog = body->gameObject()->AddComponent<ContactRecorder>();
  // A Ref gives null once its object is destroyed, where a plain pointer would dangle. The checks
  // rely on that when they compare with nullptr.
  Ref<Rigidbody2D> bodyRef = body;
  Ref<GameObject> groundRef = ground;
  Ref<ContactRecorder> bodyLogRef = bodyLog, groundLogRef = groundLog;
  bool done = false;
  bodyLog->hook = [&](ContactRecorder&, const ContactRecorder::Entry& e) {
    // Later enters must not run the action again. done is set before the action, so an event
    // raised from within it would be turned away too.
    if (done || e.kind != "CollisionEnter") return;
    done = true;
    GetParam().action(*this, bodyRef.Get(), groundRef.Get());
  };
  Seconds(3.0f);
  // Without a first collision the checks would judge a world that no action had touched.
  ASSERT_TRUE(done);
  GetParam().check(bodyRef.Get(), bodyLogRef.Get(), groundLogRef.Get(), groundRef.Get());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CallbackChanges,
    ::testing::Values(
        CallbackCase{"DestroyOwnObject",
                     [](PhysicsTest&, Rigidbody2D* b, GameObject*) { Object::Destroy(b->gameObject()); },
                     [](Rigidbody2D* b, ContactRecorder*, ContactRecorder* g, GameObject*) {
                       // Destroy was given the object, so the body went with it.
                       EXPECT_EQ(b, nullptr);
                       // The ground hears the exit, from a collider that is gone.
                       ASSERT_EQ(g->Count("CollisionExit"), 1);
                       EXPECT_EQ(g->log.back().other, "");
                     }},
        CallbackCase{"DestroyOwnBodyNow",
                     [](PhysicsTest&, Rigidbody2D* b, GameObject*) { Object::DestroyImmediate(b); },
                     [](Rigidbody2D* b, ContactRecorder* log, ContactRecorder* g, GameObject*) {
                       EXPECT_EQ(b, nullptr);
                       // The collider stays, now on the static body: static against static, the contact ends.
                       ASSERT_NE(log, nullptr);
                       EXPECT_EQ(log->Count("CollisionExit"), 1);
                       EXPECT_EQ(g->Count("CollisionExit"), 1);
                       // Still the one from the landing: moving to the static body starts no new
                       // contact.
                       EXPECT_EQ(log->Count("CollisionEnter"), 1);
                     }},
        CallbackCase{"DestroyGroundNow",
                     [](PhysicsTest&, Rigidbody2D*, GameObject* g) { Object::DestroyImmediate(g); },
                     [](Rigidbody2D* b, ContactRecorder* log, ContactRecorder* g, GameObject* ground) {
                       EXPECT_EQ(ground, nullptr);
                       EXPECT_EQ(g, nullptr);
                       // The ground's recorder went with its object, so only the body's side can
                       // show the exit.
                       EXPECT_EQ(log->Count("CollisionExit"), 1);
                       EXPECT_LT(b->position().y, -5.0f);  // nothing holds it any more
                     }},
        CallbackCase{"DisableOwnCollider",
                     [](PhysicsTest&, Rigidbody2D* b, GameObject*) {
                       // Switches off the collider and leaves the body active, so it goes on
                       // falling while both sides hear the exit.
                       b->GetComponent<BoxCollider2D>()->SetEnabled(false);
                     },
                     [](Rigidbody2D* b, ContactRecorder* log, ContactRecorder* g, GameObject*) {
                       EXPECT_EQ(log->Count("CollisionExit"), 1);
                       EXPECT_EQ(g->Count("CollisionExit"), 1);
                       EXPECT_LT(b->position().y, -5.0f);
                     }},
        CallbackCase{"StopSimulating",
                     [](PhysicsTest&, Rigidbody2D* b, GameObject*) { b->SetSimulated(false); },
                     [](Rigidbody2D* b, ContactRecorder* log, ContactRecorder* g, GameObject*) {
                       EXPECT_EQ(log->Count("CollisionExit"), 1);
                       EXPECT_EQ(g->Count("CollisionExit"), 1);
                       // Out of the simulation, gravity no longer moves it, and it does not sink
                       // although its contact has ended.
                       EXPECT_GT(b->position().y, 0.3f);  // it stays where it was
                     }},
        CallbackCase{"CreateBodyInside",
                     [](PhysicsTest& t, Rigidbody2D*, GameObject*) {
                       Rigidbody2D* extra = t.DynamicBox("Extra", {0, 4});
                       // The new body gets a recorder without a hook, so its landing is only
                       // logged.
                       extra->gameObject()->AddComponent<ContactRecorder>();
                     },
                     [](Rigidbody2D* b, ContactRecorder* log, ContactRecorder*, GameObject*) {
                       GameObject* extra = GameObject::Find("Extra");
                       ASSERT_NE(extra, nullptr);
                       // It lands on the first box and does not reach the ground, which makes one
                       // enter.
                       EXPECT_EQ(extra->GetComponent<ContactRecorder>()->Count("CollisionEnter"), 1);
                       // The first box's centre at 0.5 plus one box height of 1.
                       EXPECT_NEAR(extra->transform()->position().y, 1.5f, 0.05f);  // stacked on the first
                       EXPECT_EQ(log->Count("CollisionExit"), 0);
                       EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodiesDestroyingEachOtherInOneBatch) {
  Rigidbody2D* a = DynamicBox("A", {0, 0});
  Rigidbody2D* b = DynamicBox("B", {3, 0});
  a->SetGravityScale(0);
  b->SetGravityScale(0);
  // They close at 10 a second from 3 apart, so they meet within the first 0.3 s.
  a->SetVelocity({5, 0});
  b->SetVelocity({-5, 0});
  auto* logA = a->gameObject()->AddComponent<ContactRecorder>();
  auto* logB = b->gameObject()->AddComponent<ContactRecorder>();
  // A Ref turns false when its object goes. Each hook tests its target first, because the other
  // box may already be gone when the hook runs.
  Ref<GameObject> ga = a->gameObject(), gb = b->gameObject();
  // Each destroys the other at once; whoever hears first wins.
  logA->hook = [&](ContactRecorder&, const ContactRecorder::Entry& e) {
    if (e.kind == "CollisionEnter" && gb) Object::DestroyImmediate(gb.Get());
  };
  logB->hook = [&](ContactRecorder&, const ContactRecorder::Entry& e) {
    if (e.kind == "CollisionEnter" && ga) Object::DestroyImmediate(ga.Get());
  };
  Seconds(1.0f);
  EXPECT_NE(static_cast<bool>(ga), static_cast<bool>(gb));  // exactly one survives
}

TEST_F(PhysicsTest, RebuiltFixturesReportNothing) {
  Ground();
  Rigidbody2D* body = DynamicBox("Body", {0, 1});
  GameObject* child = Make("Skin", {0, 1}, body->transform());
  auto* circle = child->AddComponent<CircleCollider2D>();
  // The circle lies inside the box and does not reach the ground, so the one enter below belongs
  // to the box.
  circle->SetRadius(0.3f);
  auto* log = body->gameObject()->AddComponent<ContactRecorder>();
  Seconds(2.0f);
  ASSERT_EQ(log->Count("CollisionEnter"), 1);
  // Reshaping and moving colliders of a resting body keeps its contact.
  body->GetComponent<BoxCollider2D>()->SetSize({1.01f, 1.0f});
  child->transform()->SetLocalPosition({0.01f, 0, 0});
  // One step lets the world work with the first set of changes before the offset changes the box
  // again.
  Step(1);
  body->GetComponent<BoxCollider2D>()->SetOffset({0.0f, 0.001f});
  Seconds(1.0f);
  EXPECT_EQ(log->Count("CollisionEnter"), 1);
  EXPECT_EQ(log->Count("CollisionExit"), 0);
  // Turning it into a trigger is a real change.
  body->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Seconds(1.0f);
  // Only the exit is counted here. As a trigger the box no longer holds the body up, so the
  // smaller circle can land next and cause an enter of its own.
  EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(PhysicsTest, IgnoredLayersPassThrough) {
  GameObject* ground = Ground();
  ground->SetLayer(11);
  Rigidbody2D* ghost = DynamicBox("Ghost", {-3, 2});
  ghost->gameObject()->SetLayer(10);
  // Keeps the layer it was made with, so it shows that the ground still stops other bodies.
  Rigidbody2D* solid = DynamicBox("Solid", {3, 2});
  Physics2D::IgnoreLayerCollision(10, 11);
  // Asked in the opposite order from the call above: the setting belongs to the pair, not to a
  // direction.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(11, 10));
  Seconds(2.0f);
  EXPECT_LT(ghost->position().y, -2.0f);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
  // Moving the solid box into the ignored layer lets it drop too.
  solid->gameObject()->SetLayer(10);
  // After two seconds it may have fallen asleep at rest, and Box2D does not move a sleeping body
  // until something wakes it.
  solid->WakeUp();
  Seconds(1.0f);
  EXPECT_LT(solid->position().y, -1.0f);
}

TEST_F(PhysicsTest, ContentMatrixKeepsDrawAreaOutOfCollisions) {
  // The drop proves something only if the name resolves to layer 8 and the pair with layer 0 is
  // already ignored, so both are asserted first. Unlike the test above, nothing here sets the
  // pair.
  ASSERT_EQ(LayerMask::NameToLayer("DrawArea"), 8);
  ASSERT_TRUE(Physics2D::GetIgnoreLayerCollision(LayerMask::NameToLayer("DrawArea"), 0));
  Ground();
  Rigidbody2D* area = DynamicBox("Area", {0, 2});
  area->gameObject()->SetLayer(LayerMask::NameToLayer("DrawArea"));
  Seconds(2.0f);
  EXPECT_LT(area->position().y, -2.0f);
}

}  // namespace
