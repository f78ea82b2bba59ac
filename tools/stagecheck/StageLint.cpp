/*
 * Loads one stage or skin template into an engine of its own and collects every problem found as a
 * line of text, instead of stopping at the first. LintStage measures colliders and probes the
 * course with physics queries before it looks at the gimmicks; LintSkin checks the vehicle's parts
 * and then runs its animations. Both clear the log before loading and add the errors logged since
 * then at the end. A template that does not load, or whose root lacks the expected component, ends
 * the check early, before the log is read.
 */
#include "tools/stagecheck/StageLint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/GameHost.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "game/play/StageGimmicks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RegisterRender.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/play/Cat.h"
#include "game/play/CatBody.h"
#include "game/play/EventPoint.h"
#include "game/play/GimmickGoal.h"
#include "game/play/Stage.h"
#include "game/play/Wheel.h"

namespace {
// Box2D is tuned for moving objects of 0.1 to 10 m; static terrain may be
// larger, but pieces beyond this lose precision in contact handling.
constexpr float MaxExtent = 200.0f;
constexpr float MinEdge = 0.01f;  // twice Box2D's linear slop
// The vehicle's extent around its root: it must fit at a start or respawn point.
const Vector2 VehicleBox(1.6f, 1.0f);
const Vector2 VehicleBoxCenter(0.0f, 0.05f);
// Length of the ray cast down from a drop point; ground further below than this counts as none.
constexpr float MaxDropToGround = 8.0f;

// Modules, asset types, physics and animation components are registered before the caller loads a
// template, because loading and instantiating rely on them. The caller owns the engine and holds
// it until its check is done.
std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& contentRoot) {
  EngineOptions eo;
  eo.contentRoot = contentRoot;
  auto engine = std::make_unique<Engine>(std::move(eo));
  RegisterAllModules();
  RegisterRenderAssetTypes(engine->assets());
  engine->AddSystem<PhysicsWorld>();
  RegisterAnimComponents();
  // The vehicle's animations play sounds and vibrations through the app's
  // managers, which the game keeps on its persistent object.
  GameObject* managers = GameObject::Create("SoundAndVibration");
  managers->AddComponent<SoundManager>();
  managers->AddComponent<VibrationManager>();
  return engine;
}

// Shoelace sum over the closed ring; the modulo joins the last point to the first. The result is
// signed, positive for counter-clockwise points, so callers compare its absolute value. The square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2 and gives 1.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

std::string Fmt(Vector3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.y);
  return buf;
}

// Problems of a place the vehicle is put down at.
void CheckDropPoint(const std::string& where, Vector3 p, float failHeight, std::vector<std::string>& out) {
  // Only the Default layer counts as terrain, both for the overlap and for the ray.
  const int ground = LayerMask::GetMask({"Default"});
  // Written as a negated "greater than" so that a NaN height is reported as well.
  if (!(p.y > failHeight + 1.0f)) out.push_back(where + " " + Fmt(p) + " is not clearly above the fail height");
  for (Collider2D* c : Physics2D::OverlapBoxAll(Vector2(p.x, p.y) + VehicleBoxCenter, VehicleBox, 0.0f, ground))
    if (!c->isTrigger()) out.push_back(where + " " + Fmt(p) + " overlaps the terrain '" + c->gameObject()->path() + "'");
  // LintStage switches trigger hits off before it calls this, so a trigger area under the point
  // does not pass for ground.
  const RaycastHit2D hit = Physics2D::Raycast(Vector2(p.x, p.y), Vector2::down(), MaxDropToGround, ground);
  if (!hit) out.push_back(where + " " + Fmt(p) + " has no ground within " + std::to_string(int(MaxDropToGround)) +
                          " units below it");
}
}  // namespace

// The facts are filled only when the check reaches its end. Both early returns leave them
// untouched, so a caller can tell from "loaded" whether the other fields mean anything.
std::vector<std::string> LintStage(const std::filesystem::path& contentRoot, const std::string& prefabName,
                                   StageFacts* facts) {
  auto engine = MakeEngine(contentRoot);
  std::vector<std::string> out;
  const std::string where = prefabName + ": ";
  // Errors left from an earlier check would otherwise be reported under this stage's name.
  Log::Clear();
  auto tmpl = engine->assets().Load<TemplateAsset>("Stages/" + prefabName);
  if (!tmpl) {
    out.push_back(where + "the template does not load: " + engine->assets().lastError());
    return out;
  }
  GameObject* root = Instantiate(tmpl->root());
  Stage* stage = root->GetComponent<Stage>();
  if (!stage) {
    out.push_back(where + "the template's root has no Stage");
    return out;
  }
  for (const std::string& p : stage->Validate()) out.push_back(where + p);
  // The setting is global to Physics2D and is changed several times below, so the value found here
  // is put back near the end. A new return between the two places has to restore it too.
  const bool hitTriggers = Physics2D::queriesHitTriggers();
  stage->Initialize();
  Physics2D::SetQueriesHitTriggers(false);

  const Vector3 start = stage->CarStartPosition();
  const Vector3 goal = stage->GoalPosition();
  const float fail = stage->FailHeight();
  // Only the horizontal distance counts, in either direction, so a course that runs left passes:
  // start 0 and goal -30 are 30 apart.
  if (std::fabs(goal.x - start.x) < 5.0f) out.push_back(where + "the goal is less than 5 units ahead of the start");
  if (!(goal.y > fail + 1.0f)) out.push_back(where + "the goal is not clearly above the fail height");

  for (Collider2D* c : root->GetComponentsInChildren<Collider2D>()) {
    const std::string name = where + "collider '" + c->gameObject()->path() + "' ";
    if (!c->InWorld()) continue;
    const Rect b = c->bounds();
    // The finite checks are needed because NaN compares false with MaxExtent and would slip
    // through the size test.
    if (!std::isfinite(b.width) || !std::isfinite(b.height) || b.width > MaxExtent || b.height > MaxExtent)
      out.push_back(name + "is larger than " + std::to_string(int(MaxExtent)) + " units");
    if (auto* poly = dynamic_cast<PolygonCollider2D*>(c)) {
      const auto& p = poly->points();
      // The area test finds shapes whose edges are all long enough, such as (0,0), (1,0), (2,0),
      // which lie on one line and enclose nothing.
      if (p.size() < 3 || std::fabs(Area(p)) < 0.01f) out.push_back(name + "has no area");
      // The closing edge from the last point to the first is measured as well. The loop stops at
      // the first short edge, so a collider is named once for this however many it has.
      for (size_t i = 0; i < p.size(); ++i)
        if ((p[i] - p[(i + 1) % p.size()]).magnitude() < MinEdge) {
          out.push_back(name + "has an edge shorter than " + std::to_string(MinEdge));
          break;
        }
    }
    if (auto* circle = dynamic_cast<CircleCollider2D*>(c))
      if (circle->radius() < 0.01f || circle->radius() > 50.0f) out.push_back(name + "has a radius Box2D handles badly");
  }

  CheckDropPoint(where + "the start", start, fail, out);
  // Counts respawn markers for the facts; event points of other types are passed over.
  int markers = 0;
  for (EventPoint* e : root->GetComponentsInChildren<EventPoint>()) {
    if (e->EventType() != StageEventType::Respawn) continue;
    ++markers;
    CheckDropPoint(where + "respawn point '" + e->gameObject()->name() + "'", e->transform()->position(), fail, out);
  }

  // Nothing is reported here for a stage without a goal collider; the same goes for the goal's
  // animator below.
  if (Collider2D* g = stage->goalCollider.Get()) {
    if (!g->isTrigger()) out.push_back(where + "the goal collider is not a trigger");
    if (!GimmickParent::FindOn(g->gameObject()) || !dynamic_cast<GimmickGoal*>(GimmickParent::FindOn(g->gameObject())))
      out.push_back(where + "the goal collider has no GimmickGoal on it or above it");
  }
  if (Animator* a = stage->goalAnimator.Get(); a && !a->controller())
    out.push_back(where + "the goal's animator has no controller");

  // A fall respawns at the first point ahead of it: an open drop (nothing
  // but the fail height below) before the last respawn point would put the
  // vehicle past whatever it fell at. Hazards below count as covered.
  {
    // With a single point there is nothing further ahead to skip to, so the scan needs at least
    // two. It takes the last entry as the end of the stretch to check, which relies on the points
    // being in course order.
    const auto& points = stage->respawnPositions();
    if (points.size() > 1) {
      const bool right = start.x < goal.x;
      const float last = points.back().x;
      // Wider than the mask for drop points: things on the Ignore Raycast layer can cover a column
      // too.
      const int solid = LayerMask::GetMask({"Default", "Ignore Raycast"});
      // Hazards are triggers, and a fall onto one counts as covered, so the rays must hit triggers
      // here.
      Physics2D::SetQueriesHitTriggers(true);
      // The ray starts well above the course and ends exactly at the fail height. With start y 2,
      // goal y 5 and fail height -10, top is 65 and the ray is 75 long.
      const float top = std::max(start.y, goal.y) + 60.0f;
      // Tests one column every 0.25 units in the direction of travel. From x = 0 to a last point
      // at x = 40 that makes 160 columns.
      for (float x = start.x; right ? x < last : x > last; x += right ? 0.25f : -0.25f) {
        bool covered = false;
        // All hits are needed, not just the first: a moving platform may hang over fixed ground,
        // and only the ground makes the column covered.
        for (const RaycastHit2D& h : Physics2D::RaycastAll(Vector2(x, top), Vector2::down(), top - fail, solid)) {
          const Collider2D* c = h.collider.Get();
          if (!c) continue;
          // Moving things leave the place they stand on now.
          const GimmickParent* g = GimmickParent::FindOn(c->gameObject());
          if (dynamic_cast<const MovingPlatform*>(g) || dynamic_cast<const GimmickGate*>(g)) continue;
          if (!c->isTrigger() || dynamic_cast<const GimmickHazard*>(g)) {
            covered = true;
            break;
          }
        }
        // The first open column is enough; its neighbours over the same gap would repeat the
        // message.
        if (!covered) {
          char buf[160];
          std::snprintf(buf, sizeof buf, "a fall at x = %.2f is open below and would respawn ahead, at x = %.2f", x,
                        Stage::ChooseRespawnPosition(points, right, x).x);
          out.push_back(where + buf);
          break;
        }
      }
      // Back to the setting used for the rest of the check; the caller's own value returns further
      // down.
      Physics2D::SetQueriesHitTriggers(false);
    }
  }

  // Gimmicks: what each kind needs to work.
  std::vector<std::string> kinds;
  // Keeps each kind once, in the order first met. The names are the same six that GimmickKinds
  // lists, so a new kind has to be added in both places.
  auto found = [&kinds](const char* kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  };
  for (GimmickHazard* h : root->GetComponentsInChildren<GimmickHazard>()) {
    found("hazard");
    // Looks at the hazard's own object only; a trigger on a child does not satisfy this.
    const Collider2D* c = h->gameObject()->GetComponent<Collider2D>();
    if (!c || !c->isTrigger()) out.push_back(where + "hazard '" + h->gameObject()->name() + "' has no trigger");
  }
  for (MovingPlatform* m : root->GetComponentsInChildren<MovingPlatform>()) {
    found("moving platform");
    const Rigidbody2D* b = m->gameObject()->GetComponent<Rigidbody2D>();
    if (!b || !b->isKinematic())
      out.push_back(where + "moving platform '" + m->gameObject()->name() + "' has no kinematic body");
    // The negated comparisons refuse zero, negative and NaN values alike. Points that all coincide
    // give a path of length zero.
    if (!(MovingPlatform::PathLength(m->points) > 0.0f) || !(m->speed > 0.0f))
      out.push_back(where + "moving platform '" + m->gameObject()->name() + "' does not move");
  }
  for (GimmickSpring* g : root->GetComponentsInChildren<GimmickSpring>()) {
    found("spring");
    if (!(g->launchSpeed > 0.0f)) out.push_back(where + "spring '" + g->gameObject()->name() + "' does not launch");
  }
  // Every hinge in a stage template is taken for a seesaw, so a hinge used for something else
  // would be counted and checked as one.
  for (HingeJoint2D* j : root->GetComponentsInChildren<HingeJoint2D>()) {
    found("seesaw");
    const Rigidbody2D* b = j->gameObject()->GetComponent<Rigidbody2D>();
    if (!b || b->isKinematic()) out.push_back(where + "seesaw '" + j->gameObject()->name() + "' has no dynamic body");
  }
  for (GimmickButton* g : root->GetComponentsInChildren<GimmickButton>()) {
    found("button and gate");
    bool any = false;
    // The list may hold empty references; one that resolves to a gate is enough.
    for (const auto& gate : g->gates) any = any || gate.Get();
    if (!any) out.push_back(where + "button '" + g->gameObject()->name() + "' opens no gate");
  }
  for (GimmickWind* w : root->GetComponentsInChildren<GimmickWind>()) {
    found("wind");
    if (w->force.sqrMagnitude() <= 0.0f) out.push_back(where + "wind '" + w->gameObject()->name() + "' has no force");
  }

  Physics2D::SetQueriesHitTriggers(hitTriggers);
  // Read last, so that errors from loading, Initialize and the checks above are included. Entries
  // below error level are ignored.
  for (const LogEntry& e : Log::Recent())
    if (e.level == LogLevel::Error) out.push_back(where + "logged: " + e.text);
  if (facts) {
    facts->loaded = true;
    facts->goalByTrigger = stage->EnabledGoalCollider();
    facts->rightward = start.x < goal.x;
    facts->respawnPoints = markers;
    facts->courseLength = std::fabs(goal.x - start.x);
    facts->gimmicks = kinds;
  }
  return out;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& GimmickKinds() {
  static const std::vector<std::string> kinds{"hazard", "moving platform", "spring", "seesaw", "button and gate",
                                              "wind"};
  return kinds;
}

// The checks of the parts come first because they read the vehicle as it was instantiated; the
// animation run afterwards changes its state.
std::vector<std::string> LintSkin(const std::filesystem::path& contentRoot, const std::string& prefabName) {
  auto engine = MakeEngine(contentRoot);
  std::vector<std::string> out;
  const std::string where = "Skins/" + prefabName + ": ";
  Log::Clear();
  auto tmpl = engine->assets().Load<TemplateAsset>("Skins/" + prefabName);
  if (!tmpl) {
    out.push_back(where + "the template does not load: " + engine->assets().lastError());
    return out;
  }
  GameObject* root = Instantiate(tmpl->root(), Vector3(0, 50, 0), Quaternion::identity());
  Cat* cat = root->GetComponent<Cat>();
  if (!cat) {
    out.push_back(where + "the template's root has no Cat");
    return out;
  }
  if (!cat->IsValid()) out.push_back(where + "the Cat is not valid (see the log)");
  if (cat->wheels.size() < 2) out.push_back(where + "fewer than two wheels");
  // A wheel without its hinge or circle is skipped after the report, because the next check reads
  // through the hinge.
  for (const Ref<Wheel>& w : cat->wheels) {
    if (!w || !w->wheelJoint || !w->circleCollider) {
      out.push_back(where + "a wheel lacks its hinge or its circle");
      continue;
    }
    if (w->wheelJoint->connectedBody() == nullptr) out.push_back(where + "a wheel hinge has no connected body");
  }
  if (!cat->splineLine || !cat->splineRenderer) out.push_back(where + "no spline line or renderer");
  if (!cat->joint) out.push_back(where + "no fixed joint");
  if (!cat->animator || !cat->animator->controller()) out.push_back(where + "no animator with a controller");
  const int defaultLayer = LayerMask::NameToLayer("Default");
  for (Rigidbody2D* b : root->GetComponentsInChildren<Rigidbody2D>()) {
    // Each body is judged by its own layer, so a single part left on the wrong one is named.
    // Default is the layer the stage checks read as terrain.
    const int layer = b->gameObject()->layer();
    if (layer == defaultLayer)
      out.push_back(where + "body '" + b->gameObject()->path() + "' is on the Default layer");
    else if (!Physics2D::GetIgnoreLayerCollision(layer, layer))
      out.push_back(where + "the layer of '" + b->gameObject()->path() + "' collides with itself");
  }
  // A few frames let the animator bind its curves (a missing part is logged).
  for (const char* trigger : {"Walk", "Stretch", "Idle", "Goal"}) {
    // Every trigger gets 30 frames before the next is set, 120 in all. The log has to be read
    // after this loop, since binding errors appear only while frames run.
    if (cat->animator) cat->animator->SetTrigger(trigger);
    engine->RunFrames(30);
  }
  for (const LogEntry& e : Log::Recent())
    if (e.level == LogLevel::Error) out.push_back(where + "logged: " + e.text);
  return out;
}
