/*
 * Gives physics tests a live engine and a way to see contacts. The fixture builds a fresh engine
 * and physics world before a test, and the static builders then put objects into it. Stepping runs
 * frames on a manual clock that advances 0.02 s at a time, so results don't depend on real time. A
 * recorder added to an object turns contact callbacks into log entries that the test reads after
 * stepping, or reacts to through a hook while the step is still running.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

// Writes down every contact callback its object receives.
class ContactRecorder : public Behaviour {
 public:
  // The other object's name is copied as text when the callback runs, so it can still be read
  // after that object is destroyed.
  struct Entry {
    std::string kind;   // "TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"
    std::string other;  // the other collider's object name, "" when it is gone
    Ref<Collider2D> otherCollider;
    Ref<Collider2D> ownCollider;  // collisions only
    Vector2 normal;               // first contact point's normal (collisions)
    // Stays 0 for trigger entries, which carry no contact points.
    int points = 0;
  };
  std::vector<Entry> log;
  // Called after logging; tests use it to change the world from a callback.
  std::function<void(ContactRecorder&, const Entry&)> hook;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : log)
      if (e.kind == kind) ++n;
    return n;
  }

  void OnTriggerEnter2D(Collider2D* other) override { Trigger("TriggerEnter", other); }
  void OnTriggerExit2D(Collider2D* other) override { Trigger("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override { Collide("CollisionEnter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Collide("CollisionExit", c); }

 private:
  // Leaves ownCollider, normal and points at their defaults, since a trigger callback passes only
  // the other collider.
  void Trigger(const char* kind, Collider2D* other) {
    Entry e;
    e.kind = kind;
    e.other = other ? other->gameObject()->name() : "";
    e.otherCollider = other;
    Add(e);
  }
  void Collide(const char* kind, const Collision2D& c) {
    Entry e;
    e.kind = kind;
    e.other = c.gameObject() ? c.gameObject()->name() : "";
    e.otherCollider = c.collider;
    // The names cross here: in a Collision2D, collider is the other side and otherCollider is this
    // object's own.
    e.ownCollider = c.otherCollider;
    e.points = c.contactCount();
    // Without contacts the normal keeps its default value.
    if (!c.contacts.empty()) e.normal = c.contacts[0].normal;
    Add(e);
  }
  // Logs before calling the hook, so a hook that calls Count() already sees the current entry.
  void Add(const Entry& e) {
    log.push_back(e);
    if (hook) {
      auto h = hook;  // the hook may replace itself
      // The hook gets a reference into log, valid only until log is appended to or cleared.
      h(*this, log.back());
    }
  }
};

// An engine with a physics world, stepped one fixed step (0.02 s) per frame.
class PhysicsTest : public ::testing::Test {
 public:
  void SetUp() override {
    EngineOptions o;
    o.clock = std::make_unique<ManualClock>(0.02);
    engine = std::make_unique<Engine>(std::move(o));
    RegisterPhysicsComponents();
    ComponentRegistry::Register<ContactRecorder>("ContactRecorder");
    world = &engine->AddSystem<PhysicsWorld>();
    // Must equal the clock's advance, or one frame would no longer be one physics step.
    Time::SetFixedDeltaTime(0.02f);
  }
  // world points into the engine and must not be used after this.
  void TearDown() override { engine.reset(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->RunFrame();
  }
  // Rounds to the nearest frame count: 1.0 s gives 50.5, cut to 50. Without the added half, a
  // quotient just under 50 would run only 49 frames.
  void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

  static GameObject* Make(const std::string& name, Vector2 pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(Vector3(pos.x, pos.y, 0.0f));
    return go;
  }
  // A static floor: top surface at y = top.
  static GameObject* Ground(float top = 0.0f, float width = 40.0f) {
    // The box is 1 high, so its centre lies half a unit below the surface: top = 0 spans y from -1
    // to 0. No Rigidbody2D is added, which keeps it static.
    GameObject* g = Make("Ground", {0.0f, top - 0.5f});
    g->AddComponent<BoxCollider2D>()->SetSize({width, 1.0f});
    return g;
  }
  static Rigidbody2D* DynamicBox(const std::string& name, Vector2 pos, Vector2 size = {1, 1},
                                 Transform* parent = nullptr) {
    GameObject* go = Make(name, pos, parent);
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return rb;
  }
  static Rigidbody2D* DynamicCircle(const std::string& name, Vector2 pos, float radius) {
    GameObject* go = Make(name, pos);
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return rb;
  }

  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
};
