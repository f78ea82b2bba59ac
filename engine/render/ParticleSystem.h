#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/PointSprites.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

enum class ParticleCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
ENUM_NAMES(ParticleCurveMode, {ParticleCurveMode::Constant, "Constant"}, {ParticleCurveMode::Curve, "Curve"},
           {ParticleCurveMode::TwoCurves, "TwoCurves"}, {ParticleCurveMode::TwoConstants, "TwoConstants"});

// A setting that is one constant, a curve over 0..1, or random between two
// constants or two curves. In documents: a number (constant), [min, max]
// (two constants), or an object with "mode" and the members below.
struct MinMaxCurve {
  ParticleCurveMode mode = ParticleCurveMode::Constant;
  float constant = 0.0f;
  float constantMin = 0.0f, constantMax = 0.0f;
  AnimationCurve curve;     // the curve, or the upper of two
  AnimationCurve curveMin;  // the lower of two curves
  float curveMultiplier = 1.0f;

  MinMaxCurve() = default;
  MinMaxCurve(float c) : constant(c) {}  // NOLINT: a plain number is the common case
  static MinMaxCurve Between(float a, float b);
  static MinMaxCurve OfCurve(AnimationCurve c, float multiplier = 1.0f);

  // t: where on the curves (0..1); lerp: where between the two (0..1).
  float Evaluate(float t, float lerp) const;
};

template <>
struct FieldCodec<MinMaxCurve> {
  static void Read(const nlohmann::json& j, MinMaxCurve& out, ReadContext& ctx);
  static void Copy(const MinMaxCurve& s, MinMaxCurve& d, const CloneMap&) { d = s; }
};

// One colour, or random between two. In documents: a colour, or
// {"min": colour, "max": colour}.
struct MinMaxColor {
  Color min = Color::white();
  Color max = Color::white();
  bool random = false;
  Color Evaluate(float lerp) const { return random ? Color::Lerp(min, max, lerp) : max; }
};

template <>
struct FieldCodec<MinMaxColor> {
  static void Read(const nlohmann::json& j, MinMaxColor& out, ReadContext& ctx);
  static void Copy(const MinMaxColor& s, MinMaxColor& d, const CloneMap&) { d = s; }
};

// count particles at time (seconds into the cycle), repeated cycles times
// every repeatInterval seconds.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  int cycles = 1;
  float repeatInterval = 0.01f;
  template <class F>
  static void Fields(F& f) {
    f.Add("time", &ParticleBurst::time);
    f.Add("count", &ParticleBurst::count);
    f.Add("cycles", &ParticleBurst::cycles);
    f.Add("repeatInterval", &ParticleBurst::repeatInterval);
  }
};

// Circle: from within radius (radiusThickness 0 = its rim only, 1 = the whole
// disc) over arc degrees from local +x, moving outward. Cone: from a base of
// width 2 radius on local x, moving up (local +y) spread up to angle degrees
// either side. Box: from within boxSize, moving up. Edge: from a segment of
// length 2 radius on local x, moving up. position and rotation (degrees)
// place the shape on the emitter.
enum class ParticleShapeType { Circle = 0, Cone = 1, Box = 2, Edge = 3 };
ENUM_NAMES(ParticleShapeType, {ParticleShapeType::Circle, "Circle"}, {ParticleShapeType::Cone, "Cone"},
           {ParticleShapeType::Box, "Box"}, {ParticleShapeType::Edge, "Edge"});

struct ParticleShape {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float radiusThickness = 1.0f;
  float angle = 25.0f;
  float arc = 360.0f;
  Vector2 boxSize{1.0f, 1.0f};
  Vector3 position;
  float rotation = 0.0f;
  template <class F>
  static void Fields(F& f) {
    f.Add("enabled", &ParticleShape::enabled);
    f.Add("shapeType", &ParticleShape::shapeType);
    f.Add("radius", &ParticleShape::radius);
    f.Add("radiusThickness", &ParticleShape::radiusThickness);
    f.Add("angle", &ParticleShape::angle);
    f.Add("arc", &ParticleShape::arc);
    f.Add("boxSize", &ParticleShape::boxSize);
    f.Add("position", &ParticleShape::position);
    f.Add("rotation", &ParticleShape::rotation);
  }
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
ENUM_NAMES(ParticleSystemSimulationSpace, {ParticleSystemSimulationSpace::Local, "Local"},
           {ParticleSystemSimulationSpace::World, "World"});

// What a particle looks like when no texture is set.
enum class ParticleSprite { SoftDot = 0, Square = 1, Ring = 2, Star = 3 };
ENUM_NAMES(ParticleSprite, {ParticleSprite::SoftDot, "SoftDot"}, {ParticleSprite::Square, "Square"},
           {ParticleSprite::Ring, "Ring"}, {ParticleSprite::Star, "Star"});

enum class ParticleSystemSubEmitterType { Birth = 0, Collision = 1, Death = 2, Trigger = 3, Manual = 4 };
ENUM_NAMES(ParticleSystemSubEmitterType, {ParticleSystemSubEmitterType::Birth, "Birth"},
           {ParticleSystemSubEmitterType::Collision, "Collision"}, {ParticleSystemSubEmitterType::Death, "Death"},
           {ParticleSystemSubEmitterType::Trigger, "Trigger"}, {ParticleSystemSubEmitterType::Manual, "Manual"});

class ParticleSystem;

// Another system that emits emitCount particles where one of this system's
// particles is born (Birth) or dies (Death). The other types are kept for
// the lifetime estimate; nothing here raises them.
struct ParticleSubEmitter {
  Ref<ParticleSystem> emitter;
  ParticleSystemSubEmitterType type = ParticleSystemSubEmitterType::Birth;
  int emitCount = 1;
  template <class F>
  static void Fields(F& f) {
    f.Add("emitter", &ParticleSubEmitter::emitter);
    f.Add("type", &ParticleSubEmitter::type);
    f.Add("emitCount", &ParticleSubEmitter::emitCount);
  }
};

struct Particle {
  Vector3 position;  // world or local, after simulationSpace
  Vector3 velocity;
  Color color;
  float rotation = 0.0f;         // degrees
  float angularVelocity = 0.0f;  // degrees a second
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

// Emits, moves and draws small camera-facing quads. Emission runs over a
// cycle of duration seconds (repeating when looping) after startDelay, from
// rateOverTime (particles a second, over the cycle) and bursts. Start values
// are taken at the moment of emission over the cycle (curves) and at random
// between their bounds. Everything is simulated once a frame after the
// per-frame updates, on scaled time or, with useUnscaledTime, real time.
// Where the view allows, particles go to the GL as point sprites (one
// vertex each, see PointSprites), else as quads through the batch; either
// way systems drawn one after another with the same texture and material
// share one draw. Buffers grow to maxParticles and are then reused.
class ParticleSystem : public Renderer {
 public:
  float duration = 5.0f;
  bool looping = true;
  float startDelay = 0.0f;
  bool playOnAwake = true;
  MinMaxCurve startLifetime = 5.0f;
  MinMaxCurve startSpeed = 5.0f;
  MinMaxCurve startSize = 1.0f;
  MinMaxCurve startRotation = 0.0f;  // degrees
  MinMaxCurve rotationSpeed = 0.0f;  // degrees a second
  MinMaxColor startColor;
  float gravityModifier = 0.0f;  // times 9.81 m/s² downward in world space
  float drag = 0.0f;             // share of speed lost a second
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool emissionEnabled = true;
  MinMaxCurve rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  Gradient colorOverLifetime;      // multiplies the start colour; none when empty
  AnimationCurve sizeOverLifetime;  // multiplies the start size; none when empty
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  std::shared_ptr<Texture> texture;  // null: the built-in sprite
  ParticleSprite sprite = ParticleSprite::SoftDot;
  bool subEmittersEnabled = false;
  std::vector<ParticleSubEmitter> subEmitters;
  uint32_t randomSeed = 0;  // 0: a new seed for each system

  // Largest number of particles one system holds (one batch call's worth).
  static constexpr int MaxParticlesLimit = 16000;

  // Starts the cycle (after startDelay), or resumes a paused system.
  void Play();
  // Stops emitting; live particles run out unless clear is set.
  void Stop(bool clear = false);
  void Clear();
  // Freezes emission and particles until Play().
  void Pause();
  // count particles now, as if emitted at this moment of the cycle.
  void Emit(int count);
  // count particles from a world point (sub-emitters).
  void EmitAt(Vector3 worldPoint, int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  // Still emitting, or particles still live.
  bool isAlive() const { return (playing_ && emitting_) || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(RenderContext& ctx) override;
  // Advances the system by dt seconds (the frame's step, normally).
  void Simulate(float dt);
  // The live particles' quads in world space (bottom-left, top-left,
  // top-right, bottom-right each), as Draw hands them to the batch.
  std::span<const Vertex2D> BuildVertices();
  // The live particles as point sprites (centre, half x axis, colour), as
  // Draw hands them to the GL when the view allows points.
  std::span<const PointSprite> BuildPoints();
  // Draw as point sprites where the view allows (on by default); off, every
  // system draws quads through the batch, for comparisons.
  static void SetPointSpritesEnabled(bool on) { pointSprites_ = on; }
  static bool pointSpritesEnabled() { return pointSprites_; }

  // The texture drawn for a built-in sprite (white with soft alpha).
  static const std::shared_ptr<Texture>& BuiltInTexture(ParticleSprite s);

  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
    f.Add("duration", &ParticleSystem::duration);
    f.Add("looping", &ParticleSystem::looping);
    f.Add("startDelay", &ParticleSystem::startDelay);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("startLifetime", &ParticleSystem::startLifetime);
    f.Add("startSpeed", &ParticleSystem::startSpeed);
    f.Add("startSize", &ParticleSystem::startSize);
    f.Add("startRotation", &ParticleSystem::startRotation);
    f.Add("rotationSpeed", &ParticleSystem::rotationSpeed);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("gravityModifier", &ParticleSystem::gravityModifier);
    f.Add("drag", &ParticleSystem::drag);
    f.Add("simulationSpace", &ParticleSystem::simulationSpace);
    f.Add("emissionEnabled", &ParticleSystem::emissionEnabled);
    f.Add("rateOverTime", &ParticleSystem::rateOverTime);
    f.Add("bursts", &ParticleSystem::bursts);
    f.Add("shape", &ParticleSystem::shape);
    f.Add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Add("maxParticles", &ParticleSystem::maxParticles);
    f.Add("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    f.Add("texture", &ParticleSystem::texture);
    f.Add("sprite", &ParticleSystem::sprite);
    f.Add("subEmittersEnabled", &ParticleSystem::subEmittersEnabled);
    f.Add("subEmitters", &ParticleSystem::subEmitters);
    f.Add("randomSeed", &ParticleSystem::randomSeed);
  }

 private:
  float Random01();
  int Capacity() const;
  // Emits over the cycle span [t0, t1) (bursts and rate).
  void EmitOver(float t0, float t1, float dt);
  // One particle at the cycle fraction; origin given in world space or, when
  // null, from the shape.
  void EmitOne(float cycleFraction, const Vector3* worldOrigin);
  void TriggerSubEmitters(ParticleSystemSubEmitterType type, const Particle& p);
  Vector3 ToWorld(const Vector3& p) const;

  std::vector<Particle> particles_;
  std::vector<Vertex2D> vertices_;
  std::vector<PointSprite> points_;
  float maxHalfSize_ = 0.0f;  // of the last BuildPoints()
  static inline bool pointSprites_ = true;
  std::vector<uint32_t> indices_;
  float time_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitCarry_ = 0.0f;
  uint32_t rng_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool cycleStart_ = false;
  bool subEmitting_ = false;  // guards against systems that emit into each other
};
