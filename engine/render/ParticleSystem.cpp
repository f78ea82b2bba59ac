/*
 * Simulates particles on the CPU and hands them to the renderer as point sprites or quads.
 * Simulate ages and moves the live particles, then walks the cycle clock through EmitOver, which
 * turns bursts and rate into EmitOne calls. EmitOne draws the start values, and births and deaths
 * can make other systems emit through TriggerSubEmitters. Draw rebuilds its vertices from the
 * particle list on each call and changes no simulation state. playing_, emitting_ and paused_ are
 * separate because a stopped system still plays until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"

namespace {
constexpr float Gravity = 9.81f;

// Gives successive systems different seeds. Zero is avoided because xorshift would stay at zero,
// and Random01 reads zero as not yet seeded.
uint32_t NextSeed() {
  static uint32_t counter = 0x9E3779B9u;
  counter += 0x6D2B79F5u;
  return counter ? counter : 1u;
}

// White with alpha from a function of the point in [-1, 1]², 64 px square.
template <class F>
std::shared_ptr<Texture> AlphaTexture(F alpha) {
  constexpr int N = 64;
  auto t = std::make_shared<Texture2D>(N, N);
  std::vector<Color32> px(N * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Samples at pixel centres, so the image is symmetric: x = 0 gives -0.984375 and x = 63
      // gives +0.984375.
      const float u = (static_cast<float>(x) + 0.5f) / N * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / N * 2.0f - 1.0f;
      px[static_cast<size_t>(y * N + x)] = Color(1, 1, 1, Mathf::Clamp01(alpha(u, v)));
    }
  t->SetPixels32(px);
  return t;
}
}  // namespace

MinMaxCurve MinMaxCurve::Between(float a, float b) {
  MinMaxCurve c;
  c.mode = ParticleCurveMode::TwoConstants;
  c.constantMin = a;
  c.constantMax = b;
  return c;
}

MinMaxCurve MinMaxCurve::OfCurve(AnimationCurve curve, float multiplier) {
  MinMaxCurve c;
  c.mode = ParticleCurveMode::Curve;
  c.curve = std::move(curve);
  c.curveMultiplier = multiplier;
  return c;
}

// The lerp value matters only in the two-bound modes: constants 2 and 6 with lerp 0.25 give 3. For
// two curves the multiplier scales the blended result, so it affects both bounds alike.
float MinMaxCurve::Evaluate(float t, float lerp) const {
  switch (mode) {
    case ParticleCurveMode::Constant:
      return constant;
    case ParticleCurveMode::Curve:
      return curve.Evaluate(t) * curveMultiplier;
    case ParticleCurveMode::TwoCurves:
      return (curveMin.Evaluate(t) + (curve.Evaluate(t) - curveMin.Evaluate(t)) * lerp) * curveMultiplier;
    case ParticleCurveMode::TwoConstants:
      return constantMin + (constantMax - constantMin) * lerp;
  }
  return constant;
}

void FieldCodec<MinMaxCurve>::Read(const nlohmann::json& j, MinMaxCurve& out, ReadContext& ctx) {
  // Starting from defaults means keys absent from the document do not keep earlier values. The
  // mode is not inferred from the other keys: an object with only constantMin and constantMax
  // stays Constant and evaluates to 0.
  out = MinMaxCurve();
  if (j.is_number()) {
    out.constant = j.get<float>();
    return;
  }
  if (j.is_array()) {
    float v[2];
    field_detail::Floats(j, v, 2, 2);
    out = MinMaxCurve::Between(v[0], v[1]);
    return;
  }
  if (!j.is_object()) throw FieldError("expected a number, [min, max] or an object, got " + j.dump());
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    try {
      if (k == "mode") FieldCodec<ParticleCurveMode>::Read(it.value(), out.mode, ctx);
      else if (k == "constant") out.constant = field_detail::Number(it.value());
      else if (k == "constantMin") out.constantMin = field_detail::Number(it.value());
      else if (k == "constantMax") out.constantMax = field_detail::Number(it.value());
      else if (k == "curve") FieldCodec<AnimationCurve>::Read(it.value(), out.curve, ctx);
      else if (k == "curveMin") FieldCodec<AnimationCurve>::Read(it.value(), out.curveMin, ctx);
      else if (k == "curveMultiplier") out.curveMultiplier = field_detail::Number(it.value());
      else throw FieldError("unknown field '" + k + "'");
    } catch (const FieldError& e) {
      // An unknown key's message already names the key, so it passes unchanged, while other errors
      // gain the key as a prefix. The test relies on the wording thrown above, so the two must
      // change together.
      if (std::string(e.what()).rfind("unknown field", 0) == 0) throw;
      throw FieldError(k + ": " + e.what());
    }
  }
}

void FieldCodec<MinMaxColor>::Read(const nlohmann::json& j, MinMaxColor& out, ReadContext& ctx) {
  out = MinMaxColor();
  if (!j.is_object()) {
    FieldCodec<Color>::Read(j, out.max, ctx);
    out.min = out.max;
    return;
  }
  // The size check refuses extra keys, so a misspelt or additional member is reported rather than
  // ignored.
  if (!j.contains("min") || !j.contains("max") || j.size() != 2)
    throw FieldError("expected a colour or {\"min\": colour, \"max\": colour}, got " + j.dump());
  FieldCodec<Color>::Read(j["min"], out.min, ctx);
  FieldCodec<Color>::Read(j["max"], out.max, ctx);
  out.random = true;
}

// All four textures are made on the first call and then shared by every system. A value outside
// the enum gets the soft dot.
const std::shared_ptr<Texture>& ParticleSystem::BuiltInTexture(ParticleSprite s) {
  static const std::shared_ptr<Texture> dot = AlphaTexture([](float u, float v) {
    const float d = std::sqrt(u * u + v * v);
    const float k = Mathf::Clamp01(1.0f - d);
    // Smoothstep eases the alpha at both the centre and the rim; halfway out, k = 0.5 gives 0.5.
    return k * k * (3.0f - 2.0f * k);
  });
  static const std::shared_ptr<Texture> square = Texture2D::whiteTexture();
  static const std::shared_ptr<Texture> ring = AlphaTexture([](float u, float v) {
    const float d = std::sqrt(u * u + v * v);
    // The ring peaks at radius 0.8 and fades to nothing at 0.64 and 0.96, so it ends inside the
    // texture.
    const float k = Mathf::Clamp01(1.0f - std::fabs(d - 0.8f) / 0.16f);
    return k * k * (3.0f - 2.0f * k);
  });
  // A four-pointed glint: two thin soft bars and a small core.
  static const std::shared_ptr<Texture> star = AlphaTexture([](float u, float v) {
    const float au = std::fabs(u), av = std::fabs(v);
    // Each bar fades linearly along its length and exponentially across it: at (0.5, 0) the
    // horizontal bar gives 0.5.
    const float bars = std::max((1.0f - au) * std::exp(-av * 9.0f), (1.0f - av) * std::exp(-au * 9.0f));
    const float glow = Mathf::Clamp01(1.0f - std::sqrt(u * u + v * v) / 0.6f);
    return std::max(bars, glow * glow);
  });
  switch (s) {
    case ParticleSprite::Square:
      return square;
    case ParticleSprite::Ring:
      return ring;
    case ParticleSprite::Star:
      return star;
    case ParticleSprite::SoftDot:
      break;
  }
  return dot;
}

float ParticleSystem::Random01() {
  // Seeding waits for the first draw, so changing randomSeed after that has no effect on a running
  // sequence.
  if (rng_ == 0) rng_ = randomSeed ? randomSeed : NextSeed();
  // xorshift32: cheap, repeatable for a given seed.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// A negative maxParticles counts as 0, and 20000 as 16000.
int ParticleSystem::Capacity() const { return std::clamp(maxParticles, 0, MaxParticlesLimit); }

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
  return simulationSpace == ParticleSystemSimulationSpace::World ? p : transform()->TransformPoint(p);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) {
    // Starts over, even if it was paused or mid-cycle when it went away.
    Clear();
    // Both flags must be down, or Play would merely resume or return early instead of starting a
    // new cycle.
    playing_ = paused_ = false;
    Play();
  }
}

void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  // A system that was stopped but still has live particles passes this test: it starts a new cycle
  // and keeps them.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0.0f;
  cycleStart_ = true;
  delayLeft_ = std::max(startDelay, 0.0f);
  emitCarry_ = 0.0f;
  particles_.reserve(static_cast<size_t>(Capacity()));
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  paused_ = false;
  if (clear) Clear();
  // With particles left, playing_ stays set, and Simulate clears it once the last one dies.
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

// Works on a stopped system too, since Simulate moves particles whatever playing_ says. Particles
// beyond the capacity are dropped silently.
void ParticleSystem::Emit(int count) {
  particles_.reserve(static_cast<size_t>(Capacity()));
  const float f = duration > 0.0f ? time_ / duration : 0.0f;
  for (int i = 0; i < count; ++i) EmitOne(f, nullptr);
}

void ParticleSystem::EmitAt(Vector3 worldPoint, int count) {
  particles_.reserve(static_cast<size_t>(Capacity()));
  const float f = duration > 0.0f ? time_ / duration : 0.0f;
  for (int i = 0; i < count; ++i) EmitOne(f, &worldPoint);
}

// The order of the Random01 calls is part of the result: adding or moving one changes what a fixed
// randomSeed produces.
void ParticleSystem::EmitOne(float f, const Vector3* worldOrigin) {
  if (static_cast<int>(particles_.size()) >= Capacity()) return;
  Particle p;
  p.lifetime = startLifetime.Evaluate(f, Random01());
  if (!(p.lifetime > 0.0f)) return;  // would die before it is seen
  // Position and direction on the shape, in the emitter's space.
  Vector3 pos;
  Vector3 dir{0, 1, 0};
  if (shape.enabled) {
    const float r1 = Random01(), r2 = Random01();
    const float thick = Mathf::Clamp01(shape.radiusThickness);
    switch (shape.shapeType) {
      case ParticleShapeType::Circle: {
        const float a = r1 * shape.arc * Mathf::Deg2Rad;
        const float inner = 1.0f - thick;
        // The square root spreads particles evenly over the area. With radius 2, full thickness
        // and r2 = 0.25, d is 1: a quarter of them fall in the inner half of the radius, which
        // holds a quarter of the disc.
        const float d = shape.radius * std::sqrt(inner * inner + (1.0f - inner * inner) * r2);
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * d;
        break;
      }
      case ParticleShapeType::Cone: {
        const float s = 2.0f * r1 - 1.0f;
        const float inner = 1.0f - thick;
        // The sign picks a side and the size runs from the inner edge to the rim. With r1 = 0.25
        // and thickness 0.5, s is -0.5 and x is -0.75, so a 25 degree cone leans that particle by
        // -18.75 degrees. A zero radius has no base to lean from, so r2 picks the angle instead.
        const float x = (s < 0 ? -1.0f : 1.0f) * (inner + (1.0f - inner) * std::fabs(s));
        pos = {x * shape.radius, 0, 0};
        // Particles from the base's edge lean out by the full angle.
        const float a = shape.angle * Mathf::Deg2Rad * (shape.radius > 0.0f ? x : 2.0f * r2 - 1.0f);
        dir = {std::sin(a), std::cos(a), 0};
        break;
      }
      case ParticleShapeType::Box:
        pos = {(r1 - 0.5f) * shape.boxSize.x, (r2 - 0.5f) * shape.boxSize.y, 0};
        break;
      case ParticleShapeType::Edge:
        pos = {(2.0f * r1 - 1.0f) * shape.radius, 0, 0};
        break;
    }
    // Turns the shape about its own centre, counter-clockwise, before shape.position is added; the
    // offset itself is not rotated. At 90 degrees, up (0,1) becomes (-1,0).
    if (shape.rotation != 0.0f) {
      const float c = std::cos(shape.rotation * Mathf::Deg2Rad), s = std::sin(shape.rotation * Mathf::Deg2Rad);
      pos = {pos.x * c - pos.y * s, pos.x * s + pos.y * c, pos.z};
      dir = {dir.x * c - dir.y * s, dir.x * s + dir.y * c, 0};
    }
    pos = pos + shape.position;
  }
  const float speed = startSpeed.Evaluate(f, Random01());
  Vector3 vel = dir * speed;
  if (worldOrigin) {
    // Where the event happened, with the shape's spread around it.
    const Vector3 offset = transform()->rotation() * (pos - shape.position);
    const Vector3 worldVel = transform()->rotation() * vel;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
      p.position = *worldOrigin + offset;
      p.velocity = worldVel;
    } else {
      p.position = transform()->InverseTransformPoint(*worldOrigin + offset);
      p.velocity = transform()->InverseTransformDirection(worldVel);
    }
  } else if (simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform()->TransformPoint(pos);
    // Velocity is rotated but not scaled, so the transform's scale changes where a particle
    // starts, not its speed.
    p.velocity = transform()->rotation() * vel;
  } else {
    p.position = pos;
    p.velocity = vel;
  }
  // A separate random draw for each value keeps size, rotation, spin and colour independent of one
  // another.
  p.size = startSize.Evaluate(f, Random01());
  p.rotation = startRotation.Evaluate(f, Random01());
  p.angularVelocity = rotationSpeed.Evaluate(f, Random01());
  p.color = startColor.Evaluate(Random01());
  particles_.push_back(p);
  if (subEmittersEnabled) TriggerSubEmitters(ParticleSystemSubEmitterType::Birth, p);
}

void ParticleSystem::TriggerSubEmitters(ParticleSystemSubEmitterType type, const Particle& p) {
  // Stops endless recursion when two systems name each other: A's birth makes B emit, B's birth
  // makes A emit, and A's second trigger returns here.
  if (subEmitting_) return;
  subEmitting_ = true;
  for (const auto& s : subEmitters) {
    ParticleSystem* sub = s.emitter.Get();
    if (!sub || sub == this || s.type != type || s.emitCount <= 0) continue;
    // EmitAt expects a world point, while p may be in local space.
    sub->EmitAt(ToWorld(p.position), s.emitCount);
  }
  subEmitting_ = false;
}

void ParticleSystem::EmitOver(float t0, float t1, float dt) {
  // Spans are (t0, t1], and [0, t1] at the start of a cycle.
  const bool first = cycleStart_;
  // Cleared even when emission is off, so enabling it later in the cycle does not fire the bursts
  // at time 0.
  cycleStart_ = false;
  if (!emissionEnabled || t1 < t0) return;
  const float f = duration > 0.0f ? t0 / duration : 0.0f;
  for (const auto& b : bursts) {
    const int cycles = std::max(b.cycles, 1);
    for (int c = 0; c < cycles; ++c) {
      const float tb = b.time + static_cast<float>(c) * std::max(b.repeatInterval, 0.0f);
      // The open lower end keeps a burst on the border of two spans from firing twice. Time 1, 3
      // cycles and interval 0.5 give 1, 1.5 and 2; the span from 0.9 to 1.5 fires the first two.
      if ((first ? tb >= t0 : tb > t0) && tb <= t1)
        for (int i = 0; i < b.count; ++i) EmitOne(tb / std::max(duration, 1e-6f), nullptr);
    }
  }
  // The carry keeps fractions of a particle between steps. At 10 a second and 0.016 s steps, each
  // adds 0.16; the seventh reaches 1.12, emits one and leaves 0.12.
  emitCarry_ += std::max(rateOverTime.Evaluate(f, Random01()), 0.0f) * dt;
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) EmitOne(f, nullptr);
}

void ParticleSystem::LateUpdate() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt < 0.0f) return;
  // Existing particles move first, so that what is emitted now is drawn
  // where it was born.
  Vector3 g{0, -Gravity * gravityModifier, 0};
  // Local particles need gravity in local axes, so that they still fall down in the world when the
  // emitter is turned.
  if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0.0f)
    g = transform()->InverseTransformDirection(g);
  // Drag 0.5 over 0.1 s keeps 0.95 of the velocity. The floor at zero makes a very large drag or
  // step stop a particle instead of reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    // Works on a copy because a death can, through another system, append to particles_ in
    // mid-loop; size() is read again on each pass, so such particles are handled too. Survivors
    // shift down to out, which keeps their order.
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      if (subEmittersEnabled) TriggerSubEmitters(ParticleSystemSubEmitterType::Death, p);
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    particles_[out++] = p;
  }
  particles_.resize(out);

  if (playing_ && emitting_) {
    float step = dt;
    if (delayLeft_ > 0.0f) {
      // The delay uses up only its share of the step: 0.03 s left of a 0.1 s step leaves 0.07 s
      // for emission.
      const float used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
    }
    // A step of zero at the start of a cycle still fires bursts at time 0.
    if (delayLeft_ <= 0.0f && (step > 0.0f || cycleStart_)) {
      const float d = std::max(duration, 1e-3f);
      float t = time_;
      float left = step;
      for (int guard = 0; guard < 64; ++guard) {  // a huge step wraps a bounded number of times
        const float end = t + left;
        if (end < d) {
          EmitOver(t, end, left);
          t = end;
          break;
        }
        // Finishes this cycle and carries the rest over. With duration 5, time 4.9 and a 0.3 s
        // step, it emits up to 5, then from 0 to 0.2. Landing exactly on the end also wraps, so
        // bursts at time 0 fire in the same step.
        EmitOver(t, d, d - t);
        left = end - d;
        if (!looping) {
          emitting_ = false;
          t = d;
          break;
        }
        t = 0.0f;
        cycleStart_ = true;
      }
      time_ = t;
    }
  }
  // Ends playback only after emission has finished and the last particle has died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

std::span<const Vertex2D> ParticleSystem::BuildVertices() {
  const size_t n = particles_.size();
  if (n == 0) return {};
  // Indices count from the first quad, so one pattern serves any number of particles and is
  // rebuilt only when it is too short.
  if (indices_.size() < n * 6) {
    // The index pattern never changes: build it once for the capacity.
    const size_t cap = std::max(n, static_cast<size_t>(Capacity()));
    indices_.resize(cap * 6);
    for (size_t i = 0; i < cap; ++i) {
      const uint32_t b = static_cast<uint32_t>(i * 4);
      uint32_t* q = &indices_[i * 6];
      q[0] = b;
      q[1] = b + 1;
      q[2] = b + 2;
      q[3] = b;
      q[4] = b + 2;
      q[5] = b + 3;
    }
  }
  if (vertices_.size() < n * 4) vertices_.resize(std::max(n, static_cast<size_t>(Capacity())) * 4);
  const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4 m = local ? transform()->localToWorldMatrix() : Matrix4x4();
  const bool fade = !colorOverLifetime.empty(), grow = sizeOverLifetime.length() > 0;
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    // Stays below 1, and lifetime is above 0, because EmitOne refuses other lifetimes and Simulate
    // removes particles that reach theirs.
    const float t = p.age / p.lifetime;
    // Only the centre goes through the matrix; the emitter's scale and rotation do not change the
    // quad's own size or angle.
    const Vector3 c = local ? m.MultiplyPoint3x4(p.position) : p.position;
    const float h = 0.5f * p.size * (grow ? sizeOverLifetime.Evaluate(t) : 1.0f);
    const Color32 col(fade ? p.color * colorOverLifetime.Evaluate(t) : p.color);
    float ux = h, uy = 0.0f;  // the quad's half x axis
    if (p.rotation != 0.0f) {
      const float a = p.rotation * Mathf::Deg2Rad;
      ux = std::cos(a) * h;
      uy = std::sin(a) * h;
    }
    Vertex2D* v = &vertices_[i * 4];
    // The half y axis is the x axis turned 90 degrees, (-uy, ux), so the corners are the centre
    // plus or minus both axes; this one subtracts both.
    v[0] = {{c.x - ux + uy, c.y - uy - ux, c.z}, {0, 0}, col};
    v[1] = {{c.x - ux - uy, c.y - uy + ux, c.z}, {0, 1}, col};
    v[2] = {{c.x + ux - uy, c.y + uy + ux, c.z}, {1, 1}, col};
    v[3] = {{c.x + ux + uy, c.y + uy - ux, c.z}, {1, 0}, col};
  }
  // The span points into vertices_, so the next call overwrites what it shows.
  return {vertices_.data(), n * 4};
}

std::span<const PointSprite> ParticleSystem::BuildPoints() {
  const size_t n = particles_.size();
  maxHalfSize_ = 0.0f;
  if (n == 0) return {};
  if (points_.size() < n) points_.resize(std::max(n, static_cast<size_t>(Capacity())));
  const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4 m = local ? transform()->localToWorldMatrix() : Matrix4x4();
  const bool fade = !colorOverLifetime.empty(), grow = sizeOverLifetime.length() > 0;
  float maxHalf = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    const float t = p.age / p.lifetime;
    const float h = 0.5f * p.size * (grow ? sizeOverLifetime.Evaluate(t) : 1.0f);
    float ux = h, uy = 0.0f;
    if (p.rotation != 0.0f) {
      const float a = p.rotation * Mathf::Deg2Rad;
      ux = std::cos(a) * h;
      uy = std::sin(a) * h;
    }
    // Uses the absolute value because a negative start size or size curve makes h negative.
    maxHalf = std::max(maxHalf, std::fabs(h));
    points_[i] = {local ? m.MultiplyPoint3x4(p.position) : p.position, {ux, uy},
                  Color32(fade ? p.color * colorOverLifetime.Evaluate(t) : p.color)};
  }
  maxHalfSize_ = maxHalf;
  return {points_.data(), n};
}

void ParticleSystem::Draw(RenderContext& ctx) {
  if (particles_.empty()) return;
  Texture* tex = texture ? texture.get() : BuiltInTexture(sprite).get();
  // The material's main texture wins over the texture field, which wins over the built-in sprite.
  if (material_ && material_->mainTexture()) tex = material_->mainTexture().get();
  // Points need the built-in shader: a material of its own or a replacement
  // draws quads through the batch.
  if (pointSprites_ && !material_ && !ctx.replacement) {
    const std::span<const PointSprite> points = BuildPoints();  // sets maxHalfSize_
    if (PointSprites::Queue(ctx, points, tex, maxHalfSize_)) return;
  }
  const std::span<const Vertex2D> quads = BuildVertices();
  // BuildVertices must have run first, since it is what grows indices_ to cover these quads; each
  // 4 vertices use 6 indices.
  ctx.batch.DrawTriangles(quads, std::span<const uint32_t>(indices_.data(), quads.size() / 4 * 6), tex,
                          material_.get());
}
