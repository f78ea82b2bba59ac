// The same world stepped through raw Box2D and through the engine.
//   bench_physics                       both ways, both steps; prints the ratios
//                                       and the memory growth from step 1,000 to 3,600
//   bench_physics --compare --dt=0.02   steps both side by side, checks every body
//   bench_physics --only=raw|engine --dt=0.02
//                                       one run of 3,600 steps, for
//   valgrind --tool=callgrind --toggle-collect='*RunRawSteps*'    (or *RunEngineSteps*)
// World: a 200-unit terrain of 40 segments, a vehicle of two welded bodies on
// two motorised wheels, 20 loose dynamic bodies. Goal: the engine costs at
// most 1.2x raw Box2D per step and does not grow in memory while stepping.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kSteps = 3600;
constexpr int kSegments = 40;
constexpr int kLoose = 20;
// About 114.59 degrees, which is 2 radians: the engine's motor is given degrees per second, and
// RawWorld converts the same constant.
constexpr float kMotorDegrees = 360.0f / 3.1415927f;
constexpr float kMotorTorque = 3.0f;
constexpr float kGrip = 1.0f;
constexpr float kWheelRadius = 0.35f;
const Vector2 kFrontAt{0.0f, 0.72f};
const Vector2 kWheelOffset[2] = {{0.6f, -0.35f}, {-0.6f, -0.35f}};  // front wheel, back wheel

// Two cosine waves that are both 0 at x = 0, where the vehicle starts. The height stays between 0
// and 2.2 (0.8 x 2 + 0.3 x 2).
float TerrainY(float x) { return 0.8f * (1.0f - std::cos(0.1f * x)) + 0.3f * (1.0f - std::cos(0.31f * x)); }

std::vector<Vector2> TerrainPoints() {
  std::vector<Vector2> p;
  // The end is included, so 40 segments give 41 points, 5 units apart from x = -10 to x = 190.
  for (int i = 0; i <= kSegments; ++i) {
    float x = -10.0f + 200.0f * static_cast<float>(i) / kSegments;
    p.push_back({x, TerrainY(x)});
  }
  return p;
}

Vector2 LooseAt(int i) {
  // One body every 8 units from x = 12; the last, i = 19, is at x = 164, still well inside the
  // terrain's end at 190.
  float x = 12.0f + 8.0f * static_cast<float>(i);
  return {x, TerrainY(x) + 3.0f};
}

// ------------------------------------------------------------ raw Box2D
// Built in the order and with the parameters the engine ends up with, so
// both simulate exactly the same thing (the engine's edge collider is a
// chain each way; a vehicle template wakes parent first, and each wheel's
// body is made when its parent's body gathers the colliders below it).
struct RawWorld {
  // EngineWorld sets no gravity of its own, so this value has to equal the one PhysicsWorld uses
  // or the two worlds drift apart.
  b2World world{b2Vec2(0.0f, -9.81f)};
  b2Body* front = nullptr;

  RawWorld() {
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    std::vector<b2Vec2> pts;
    for (Vector2 p : TerrainPoints()) pts.push_back({p.x, p.y});
    for (int side = 0; side < 2; ++side) {
      // A Box2D chain collides on one side only, decided by the order of its points, so the second
      // pass runs the same points backwards to cover the other side.
      if (side == 1) std::reverse(pts.begin(), pts.end());
      size_t n = pts.size();
      b2ChainShape chain;
      // The two extra points are the ghost vertices before and after the chain. Each continues its
      // end segment in a straight line: with the first points at x = -10 and -5, the ghost lies at
      // x = -15.
      chain.CreateChain(pts.data(), static_cast<int32>(n), pts[0] + (pts[0] - pts[1]),
                        pts[n - 1] + (pts[n - 1] - pts[n - 2]));
      b2FixtureDef fd;
      fd.shape = &chain;
      fd.friction = kGrip;
      fd.density = 0.0f;
      ground->CreateFixture(&fd);
    }
    b2Body* segment[2];
    b2Body* wheel[2];
    // The order of creation is part of the match: front segment, front wheel, back segment, back
    // wheel. Box2D's solver depends on the order of bodies and joints, and the --compare mode
    // pairs bodies by their place in the list.
    for (int w = 0; w < 2; ++w) {
      segment[w] = Body({kFrontAt.x, kFrontAt.y});
      Box(segment[w], 1.4f, 0.4f, 0.4f);
      wheel[w] = Body({kFrontAt.x + kWheelOffset[w].x, kFrontAt.y + kWheelOffset[w].y});
      Circle(wheel[w], kWheelRadius, kGrip);
      b2RevoluteJointDef hinge;
      // The wheel is body A, as the object that owns the hinge in EngineWorld, and its anchor
      // stays at its own centre. The motor drives B's spin relative to A, so a positive speed
      // turns the wheel clockwise, towards +x.
      hinge.bodyA = wheel[w];
      hinge.bodyB = segment[w];
      hinge.localAnchorB = {kWheelOffset[w].x, kWheelOffset[w].y};
      hinge.enableMotor = true;
      // Degrees to radians: 114.59 x 0.01745 gives 2 radians per second.
      hinge.motorSpeed = kMotorDegrees * 0.0174532924f;
      hinge.maxMotorTorque = kMotorTorque;
      // The weld needs both segments, so it waits for the second pass, and it is made before the
      // back hinge to keep the joint order. Both segments stand at the same position, so the
      // default anchors at their origins already coincide.
      if (w == 1) {
        b2WeldJointDef weld;
        weld.bodyA = segment[1];
        weld.bodyB = segment[0];
        world.CreateJoint(&weld);
      }
      world.CreateJoint(&hinge);
    }
    front = segment[0];
    for (int i = 0; i < kLoose; ++i) {
      Vector2 at = LooseAt(i);
      b2Body* b = Body({at.x, at.y});
      // Even bodies are boxes and odd ones circles, as in EngineWorld. The friction of 0.4 is
      // written out here because the engine's loose colliders are given no material and use their
      // default.
      if (i % 2 == 0)
        Box(b, 0.6f, 0.6f, 0.4f);
      else
        Circle(b, 0.3f, 0.4f);
    }
  }
  b2Body* Body(b2Vec2 at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    // EngineWorld leaves damping alone, so this has to equal the default of Rigidbody2D.
    def.angularDamping = 0.05f;
    return world.CreateBody(&def);
  }
  static void Box(b2Body* b, float w, float h, float friction) {
    // Corners run counter-clockwise from the lower left; a 1.4 x 0.4 box has them at ±0.7 and
    // ±0.2. CreateFixture clones the shape, so the local one may go out of scope.
    b2Vec2 v[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    b2PolygonShape s;
    s.Set(v, 4);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1.0f;
    fd.friction = friction;
    b->CreateFixture(&fd);
  }
  static void Circle(b2Body* b, float r, float friction) {
    b2CircleShape s;
    s.m_radius = r;
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1.0f;
    fd.friction = friction;
    b->CreateFixture(&fd);
  }
};

// ------------------------------------------------------------ the engine
// Objects are set up inactive and then activated, as a template's copy is.
struct EngineWorld {
  // Owns everything in this world; physics and front are plain pointers into it and must not be
  // used after it is gone.
  std::unique_ptr<Engine> engine;
  PhysicsWorld* physics = nullptr;
  Rigidbody2D* front = nullptr;

  explicit EngineWorld(float dt) {
    EngineOptions o;
    o.clock = std::make_unique<ManualClock>(static_cast<double>(dt));  // exactly one fixed step a frame
    engine = std::make_unique<Engine>(std::move(o));
    RegisterPhysicsComponents();
    physics = &engine->AddSystem<PhysicsWorld>();
    // The clock and the fixed step come from the same dt, which is what gives one step a frame.
    // The 1 s maximum is far above 0.02 and 0.002, so it does not cut a frame short.
    Time::SetFixedDeltaTime(dt);
    Time::SetMaximumDeltaTime(1.0f);

    GameObject* terrain = Inactive("Terrain");
    auto* edge = terrain->AddComponent<EdgeCollider2D>();
    edge->SetSharedMaterial({kGrip, 0.0f});
    edge->SetPoints(TerrainPoints());
    terrain->SetActive(true);

    // Only the car itself is switched off. Segments and wheels are inactive through their parent,
    // so the single SetActive(true) below wakes the finished vehicle with its joints already
    // configured.
    GameObject* car = Inactive("Car");
    GameObject* f = Segment("Front", car);
    GameObject* b = Segment("Back", car);
    front = f->GetComponent<Rigidbody2D>();
    // The joint sits on the back segment and connects to the front one, the counterpart of the raw
    // weld with the back as body A and the front as body B.
    b->AddComponent<FixedJoint2D>()->SetConnectedBody(front);
    GameObject* segment[2] = {f, b};
    for (int w = 0; w < 2; ++w) {
      GameObject* wheel = GameObject::Create(w == 0 ? "FrontWheel" : "BackWheel", segment[w]->transform());
      wheel->transform()->SetLocalPosition(kWheelOffset[w]);
      wheel->AddComponent<Rigidbody2D>();
      auto* circle = wheel->AddComponent<CircleCollider2D>();
      circle->SetRadius(kWheelRadius);
      circle->SetSharedMaterial({kGrip, 0.0f});
      auto* hinge = wheel->AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(segment[w]->GetComponent<Rigidbody2D>());
      // The anchor is in the segment's space and equals the wheel's local position, so the hinge
      // starts at the wheel's centre with nothing to pull together.
      hinge->SetConnectedAnchor(kWheelOffset[w]);
      hinge->SetMotor({kMotorDegrees, kMotorTorque});
      hinge->SetUseMotor(true);
    }
    car->SetActive(true);
    for (int i = 0; i < kLoose; ++i) {
      GameObject* go = Inactive("Loose" + std::to_string(i));
      go->transform()->SetPosition(LooseAt(i));
      go->AddComponent<Rigidbody2D>();
      if (i % 2 == 0)
        go->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
      else
        go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
      go->SetActive(true);
    }
  }
  static GameObject* Inactive(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    // Switched off before any component is added, so that nothing wakes with half of its settings.
    go->SetActive(false);
    return go;
  }
  static GameObject* Segment(const char* name, GameObject* car) {
    GameObject* s = GameObject::Create(name, car->transform());
    s->transform()->SetLocalPosition(kFrontAt);
    s->AddComponent<Rigidbody2D>();
    s->AddComponent<BoxCollider2D>()->SetSize({1.4f, 0.4f});
    return s;
  }
};

// Kept out of line so that the function keeps a symbol of its own for callgrind's --toggle-collect
// pattern. The 8 velocity and 3 position iterations must equal the engine's for the results to
// match.
__attribute__((noinline)) void RunRawSteps(RawWorld& w, int n, float dt) {
  for (int i = 0; i < n; ++i) w.world.Step(dt, 8, 3);
}

__attribute__((noinline)) void RunEngineSteps(EngineWorld& w, int n) {
  for (int i = 0; i < n; ++i) w.engine->RunFrame();
}

float StepOf(int64_t arg) { return arg == 0 ? 0.02f : 0.002f; }

void BM_Raw(benchmark::State& state) {
  const float dt = StepOf(state.range(0));
  for (auto _ : state) {
    // Each iteration gets a fresh world, built and destroyed with the timer paused, so only the
    // 3,600 steps are timed and every iteration simulates the same motion.
    state.PauseTiming();
    auto w = std::make_unique<RawWorld>();
    state.ResumeTiming();
    RunRawSteps(*w, kSteps, dt);
    state.PauseTiming();
    benchmark::DoNotOptimize(w->front->GetPosition().x);
    w.reset();
    state.ResumeTiming();
  }
  // Steps per second, inverted, is the time of one step: 72 ms for 3,600 steps comes to 20 µs.
  state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                     benchmark::Counter::kIs1000);
}

void BM_Engine(benchmark::State& state) {
  const float dt = StepOf(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<EngineWorld>(dt);
    state.ResumeTiming();
    RunEngineSteps(*w, kSteps);
    state.PauseTiming();
    benchmark::DoNotOptimize(w->front->position().x);
    w.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                     benchmark::Counter::kIs1000);
}

// RatioReporter cuts these names after the dt value and main builds the same strings to look them
// up, so they must change together. The unit matters too: the reporter's conversion to nanoseconds
// assumes milliseconds.
BENCHMARK(BM_Raw)->Name("Step3600/RawBox2D/dt0.02")->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Engine)->Name("Step3600/Engine/dt0.02")->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Raw)->Name("Step3600/RawBox2D/dt0.002")->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Engine)->Name("Step3600/Engine/dt0.002")->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Averages the time per iteration of each benchmark (over repetitions) for
// the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  struct Sum {
    double ns = 0;
    int runs = 0;
  };
  std::map<std::string, Sum> perIteration;
  // Counts only real iteration runs, because with repetitions the library also reports aggregates
  // such as the mean, which would be added a second time. The console output still gets all of
  // them.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        std::string name = r.benchmark_name();
        // Drops what the library appends after the name, such as the argument: "/dt0.02" is 7
        // characters long and "/dt0.002" is 8. A step with another number of digits needs its own
        // length here.
        name = name.substr(0, name.find("/dt") + (name.find("/dt0.002") != std::string::npos ? 8 : 7));
        perIteration[name].ns += r.GetAdjustedRealTime() * 1e6;  // ms -> ns
        perIteration[name].runs += 1;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // Returns 0 for a benchmark that did not run, for instance one that was filtered out; main then
  // leaves out the ratio line.
  double Mean(const std::string& name) const {
    auto it = perIteration.find(name);
    return it == perIteration.end() || it->second.runs == 0 ? 0.0 : it->second.ns / it->second.runs;
  }
};

// Bytes in allocated heap blocks as glibc counts them, not resident memory, so blocks already
// freed do not look like growth.
size_t HeapInUse() { return mallinfo2().uordblks; }

template <class W, class StepFn>
void MemoryGrowth(const char* name, W& w, StepFn&& step) {
  // The first 1,000 steps let pools and contact lists reach their working size. The argument is a
  // number of further steps, so the second call runs 2,600 and ends at 3,600.
  step(1000);
  const size_t at1000 = HeapInUse();
  step(kSteps - 1000);
  const size_t at3600 = HeapInUse();
  // The sizes are made signed before subtracting, since a heap that shrank would wrap around in
  // size_t.
  std::printf("memory %-7s heap in use at step 1000: %zu B, at step 3600: %zu B, growth %lld B\n", name, at1000,
              at3600, static_cast<long long>(at3600) - static_cast<long long>(at1000));
  (void)w;
}

// Any value other than "raw" selects the engine. Nine significant digits are enough to tell any
// two floats apart, so the printed positions of two runs can be compared exactly.
int OneRun(const std::string& only, float dt) {
  if (only == "raw") {
    RawWorld w;
    RunRawSteps(w, kSteps, dt);
    std::printf("raw front at %.9g %.9g\n", w.front->GetPosition().x, w.front->GetPosition().y);
  } else {
    EngineWorld w(dt);
    RunEngineSteps(w, kSteps);
    std::printf("engine front at %.9g %.9g after %lld steps\n", w.front->position().x, w.front->position().y,
                w.physics->stepCount());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  std::string only;
  float dt = 0.02f;
  bool compare = false;
  // Other arguments are passed over here and reach benchmark::Initialize further down. --only wins
  // over --compare, and --dt affects just those two modes, as the default run uses both steps.
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
    if (std::strncmp(argv[i], "--dt=", 5) == 0) dt = std::strtof(argv[i] + 5, nullptr);
    if (std::strcmp(argv[i], "--compare") == 0) compare = true;
  }
  if (!only.empty()) return OneRun(only, dt);
  if (compare) {
    // Every body, every step, bit for bit.
    RawWorld raw;
    EngineWorld eng(dt);
    std::vector<b2Body*> rb, eb;
    // Box2D puts new bodies at the head of its list, so both lists run from newest to oldest, and
    // equal indices mean the same body only while both worlds create bodies in the same order.
    for (b2Body* b = raw.world.GetBodyList(); b; b = b->GetNext()) rb.push_back(b);
    for (b2Body* b = eng.physics->world().GetBodyList(); b; b = b->GetNext()) eb.push_back(b);
    // The loop below indexes eb by the size of rb, so the counts must agree first.
    if (rb.size() != eb.size()) {
      std::printf("body counts differ: %zu vs %zu\n", rb.size(), eb.size());
      return 1;
    }
    for (int step = 0; step < kSteps; ++step) {
      RunRawSteps(raw, 1, dt);
      RunEngineSteps(eng, 1);
      for (size_t i = 0; i < rb.size(); ++i)
        if (rb[i]->GetPosition().x != eb[i]->GetPosition().x || rb[i]->GetPosition().y != eb[i]->GetPosition().y ||
            rb[i]->GetAngle() != eb[i]->GetAngle()) {
          // Steps count from 0, so "step 0" means the worlds parted in the very first step.
          std::printf("dt %g: body %zu differs at step %d\n", dt, i, step);
          return 1;
        }
    }
    std::printf("dt %g: all %zu bodies identical over %d steps\n", dt, rb.size(), kSteps);
    return 0;
  }

  // Same world, same answer: the engine adds bookkeeping, not physics.
  for (float step : {0.02f, 0.002f}) {
    RawWorld raw;
    RunRawSteps(raw, kSteps, step);
    EngineWorld eng(step);
    RunEngineSteps(eng, kSteps);
    b2Vec2 r = raw.front->GetPosition();
    Vector2 e = eng.front->position();
    // A mismatch is only printed here; the run goes on and the exit status stays 0, unlike with
    // --compare.
    std::printf("dt %.3f: vehicle front raw (%.6f, %.6f) engine (%.6f, %.6f) steps %lld -> %s\n", step, r.x, r.y, e.x,
                e.y, eng.physics->stepCount(), r.x == e.x && r.y == e.y ? "identical" : "DIFFERENT");
  }
  for (float step : {0.02f, 0.002f}) {
    std::printf("dt %.3f\n", step);
    {
      RawWorld raw;
      MemoryGrowth("raw", raw, [&](int n) { RunRawSteps(raw, n, step); });
    }
    {
      EngineWorld eng(step);
      MemoryGrowth("engine", eng, [&](int n) { RunEngineSteps(eng, n); });
    }
  }

  // The library's flags are read only now, so a benchmark filter does not skip the position and
  // memory checks above.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* step : {"0.02", "0.002"}) {
    const double raw = reporter.Mean(std::string("Step3600/RawBox2D/dt") + step);
    const double eng = reporter.Mean(std::string("Step3600/Engine/dt") + step);
    if (raw <= 0.0 || eng <= 0.0) continue;
    // The means are nanoseconds per 3,600 steps: 72,000,000 / 3,600 / 1,000 gives 20 µs a step.
    std::printf("dt %s: raw %.2f us/step, engine %.2f us/step, wall-time ratio %.3f\n", step, raw / kSteps / 1e3,
                eng / kSteps / 1e3, eng / raw);
  }
  benchmark::Shutdown();
  return 0;
}
