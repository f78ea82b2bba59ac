#include "engine/render/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {
constexpr size_t MaxBatchVertices = 1 << 16;  // per draw; keeps one upload small
}

Batch2D::Batch2D() = default;
Batch2D::~Batch2D() { ReleaseDevice(); }

void Batch2D::ReleaseDevice() {
  if (vao_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::available()) {
    GLuint a = vao_, b[2] = {vbo_, ibo_};
    glDeleteVertexArrays(1, &a);
    glDeleteBuffers(2, b);
  }
  vao_ = vbo_ = ibo_ = 0;
  if (OutsideDraw* d = outside_) {
    outside_ = nullptr;
    d->Drop();
  }
  ClearQueued();
  texture_ = nullptr;
  material_ = nullptr;
  atlas_.Clear();
}

void Batch2D::SetDefaultShader(std::shared_ptr<Shader> shader) {
  Flush();
  defaultShader_ = std::move(shader);
  plainShader_ = defaultShader_
                     ? std::make_shared<Shader>(defaultShader_->name(), "#define PLAIN_COLOR 1\n" + defaultShader_->source())
                     : nullptr;
}

Matrix4x4 Batch2D::PixelProjection(float width, float height) {
  return Matrix4x4::Ortho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
}

void Batch2D::SetViewProjection(const Matrix4x4& vp) {
  if (vp.m == viewProj_.m) return;
  Flush();
  viewProj_ = vp;
}

void Batch2D::SetClipRect(std::optional<Rect> clip) {
  if (clip.has_value() == clip_.has_value() && (!clip || *clip == *clip_)) return;
  Flush();
  clip_ = clip;
}

Rect Batch2D::Prepare(Texture* texture, Material* material, size_t count, bool uvInUnitSquare) {
  if (replacement_) material = replacement_;
  if (!texture) texture = Texture2D::whiteTexture().get();
  Texture* drawWith = texture;
  Rect remap(0, 0, 1, 1);
  if (atlasEnabled_ && !material && uvInUnitSquare && TextureAtlas::Qualifies(texture)) {
    if (atlas_.Place(static_cast<Texture2D&>(*texture), remap, [this] { Flush(); }))
      drawWith = &atlas_.page();
    else
      remap = Rect(0, 0, 1, 1);
  }
  if (drawWith != texture_ || material != material_ || vertices_.size() + count > MaxBatchVertices) Flush();
  texture_ = drawWith;
  material_ = material;
  return remap;
}

namespace {
bool InUnit(float v) { return v >= -1e-6f && v <= 1.0f + 1e-6f; }
Vector2 Remap(const Rect& r, float u, float v) { return {r.x + u * r.width, r.y + v * r.height}; }
// Calls covering at least this share of the view (at 1080 x 1920 some
// 32,000 pixels) may have a draw of their own: plain colour without the
// texture read, opaque without blending, cut where later ones cover them.
// Smaller ones join whichever draw is there (the bytes are the same).
constexpr float LargeCallShare = 1.0f / 64.0f;
// Width in pixels of the columns in which covered rows are tracked.
constexpr int CoverBand = 16;
// Cutting a call into strips is worth their draws when it leaves out this
// share of the view.
constexpr float MinCutShare = 1.0f / 32.0f;
// At most this many strips (draws) a call.
constexpr int MaxStrips = 6;
constexpr size_t NoStrip = static_cast<size_t>(-1);
}  // namespace

// Wholly beyond one side of the view (clip space, with a small margin
// towards keeping).
template <class Points>
bool Batch2D::Outside(const Points& points) const {
  if (!cullingEnabled_) return false;
  const Matrix4x4& m = viewProj_;
  unsigned all = 0xF;
  for (const Vector3& p : points) {
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    if (!(w > 0.0f)) return false;  // behind or at the eye: leave it to the GPU's clipping
    const float edge = w * 1.001f;
    all &= (x < -edge ? 1u : 0u) | (x > edge ? 2u : 0u) | (y < -edge ? 4u : 0u) | (y > edge ? 8u : 0u);
  }
  return all != 0;
}

void Batch2D::Skip(Texture* texture, Material* material, bool uvInUnitSquare) {
  ++GraphicsDevice::stats().culled;
  // The image still takes its place in the atlas, so that what is drawn
  // later lands where it would have.
  if (!texture) texture = Texture2D::whiteTexture().get();
  Rect unused;
  if (atlasEnabled_ && !material && uvInUnitSquare && TextureAtlas::Qualifies(texture))
    atlas_.Place(static_cast<Texture2D&>(*texture), unused, [this] { Flush(); });
}

bool Batch2D::OpaqueTexture(Texture* texture) {
  if (!texture || texture == Texture2D::whiteTexture().get()) return true;
  auto* t = dynamic_cast<Texture2D*>(texture);
  return t && t->IsOpaque();
}

// The share of the view a call's triangles cover (overlaps counted twice);
// all of it under a perspective projection, where it is not worth working out.
float Batch2D::ViewShare(std::span<const Vertex2D> v, std::span<const uint32_t> idx) const {
  const Matrix4x4& m = viewProj_;
  if (m.at(3, 0) != 0.0f || m.at(3, 1) != 0.0f || m.at(3, 2) != 0.0f) return 1.0f;
  double twice = 0.0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector3 &a = v[idx[i]].position, &b = v[idx[i + 1]].position, &c = v[idx[i + 2]].position;
    twice += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  // Clip space spans 2 x 2 over the view.
  const double scale = std::fabs(m.at(0, 0) * m.at(1, 1) - m.at(0, 1) * m.at(1, 0)) / std::fabs(m.at(3, 3));
  return static_cast<float>(twice * 0.5 * scale / 4.0);
}

void Batch2D::Append(std::span<const Vertex2D> v, std::span<const uint32_t> idx, const Rect& map, bool opaque,
                     bool plain) {
  plain = plain && plainEnabled_ && !material_;
  opaque = opaque && !material_;
  const bool large = !material_ && ViewShare(v, idx) >= LargeCallShare;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const auto& x : v) {
    Vector2 t = Remap(map, x.uv.x, x.uv.y);
    vertices_.push_back(
        {x.position.x, x.position.y, x.position.z, t.x, t.y, x.color.r, x.color.g, x.color.b, x.color.a});
  }
  // Opaque up to the first see-through triangle: soft edges and outlines
  // after it blend as drawn.
  size_t opaqueCount = 0;
  auto solid = [&](size_t i) { return v[idx[i]].color.a == 255; };
  if (opaque)
    while (opaqueCount + 2 < idx.size() && solid(opaqueCount) && solid(opaqueCount + 1) && solid(opaqueCount + 2))
      opaqueCount += 3;
  const size_t begin = indices_.size();
  for (uint32_t i : idx) indices_.push_back(base + i);
  const uint32_t call = static_cast<uint32_t>(calls_.size());
  calls_.push_back({begin, begin + opaqueCount, indices_.size(), large});
  // A piece takes the kind of the one before when that draws it the same.
  auto add = [&](size_t first, std::optional<Fill> fill, std::optional<bool> blend) {
    if (!pieces_.empty()) {
      const Kind last = pieces_.back().kind;
      if (fill.value_or(last.fill) == last.fill && blend.value_or(last.blend) == last.blend) {
        pieces_.push_back({first, last, call});
        return;
      }
    }
    pieces_.push_back({first, Kind{fill.value_or(Fill::Textured), blend.value_or(true)}, call});
  };
  std::optional<Fill> fill = Fill::Textured;
  if (plain) fill = large ? std::optional(Fill::Plain) : std::nullopt;
  if (opaqueCount > 0)
    add(begin, fill, large && unblendedEnabled_ ? std::optional(false) : std::nullopt);
  if (begin + opaqueCount < indices_.size()) add(begin + opaqueCount, fill, true);
}

void Batch2D::DrawQuad(const Vector3 (&c)[4], const Rect& uv, Color32 color, Texture* texture, Material* material) {
  RunOutside();
  const bool unit = InUnit(uv.x) && InUnit(uv.xMax()) && InUnit(uv.y) && InUnit(uv.yMax());
  if (Outside(c)) {
    Skip(texture, material, unit);
    return;
  }
  const Rect map = Prepare(texture, material, 4, unit);
  const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  Vertex2D v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c[i], uvs[i], color};
  static constexpr uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  Append(v, quad, map, OpaqueTexture(texture), !texture || texture == Texture2D::whiteTexture().get());
}

void Batch2D::DrawRect(const Rect& r, const Rect& uv, Color32 color, Texture* texture, Material* material) {
  const Vector3 c[4] = {{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
  DrawQuad(c, uv, color, texture, material);
}

void Batch2D::DrawTriangles(std::span<const Vertex2D> v, std::span<const uint32_t> idx, Texture* texture,
                            Material* material) {
  RunOutside();
  if (v.empty() || idx.empty()) return;
  if (v.size() > MaxBatchVertices) {
    Log::Error("Batch2D: " + std::to_string(v.size()) + " vertices in one call is more than a batch holds");
    return;
  }
  for (uint32_t i : idx)
    if (i >= v.size()) {
      // A bad index would read another draw's vertices: drop the whole call.
      Log::Error("Batch2D: index " + std::to_string(i) + " outside " + std::to_string(v.size()) + " vertices");
      return;
    }
  struct Positions {
    std::span<const Vertex2D> v;
    struct It {
      const Vertex2D* p;
      const Vector3& operator*() const { return p->position; }
      It& operator++() {
        ++p;
        return *this;
      }
      bool operator!=(const It& o) const { return p != o.p; }
    };
    It begin() const { return {v.data()}; }
    It end() const { return {v.data() + v.size()}; }
  };
  bool unit = true;
  for (const auto& x : v) unit = unit && InUnit(x.uv.x) && InUnit(x.uv.y);
  if (Outside(Positions{v})) {
    Skip(texture, material, unit);
    return;
  }
  const Rect map = Prepare(texture, material, v.size(), unit);
  Append(v, idx, map, OpaqueTexture(texture), !texture || texture == Texture2D::whiteTexture().get());
}

bool Batch2D::EnsureBuffers() {
  if (vao_ && generation_ == GraphicsDevice::generation()) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    return true;
  }
  generation_ = GraphicsDevice::generation();
  GLuint a, b[2];
  glGenVertexArrays(1, &a);
  glGenBuffers(2, b);
  vao_ = a;
  vbo_ = b[0];
  ibo_ = b[1];
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, r)));
  return true;
}

void Batch2D::ClearQueued() {
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
  calls_.clear();
}

void Batch2D::SetUniforms(Shader* shader) {
  if (int loc = shader->UniformLocation("_ViewProj"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, viewProj_.data());
  // Batched vertices are in world space already; a mesh shader drawing them needs no model matrix.
  if (int loc = shader->UniformLocation("_Model"); loc >= 0)
    glUniformMatrix4fv(loc, 1, GL_FALSE, Matrix4x4::identity().data());
  if (int loc = shader->UniformLocation("_MainTex"); loc >= 0) glUniform1i(loc, 0);
}

Batch2D::PixelBox Batch2D::PixelBox::Around(const Rect& r) {
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.xMax())),
          static_cast<int>(std::ceil(r.yMax()))};
}

// A clip rectangle lets through every pixel it touches.
Batch2D::PixelBox Batch2D::PixelBox::Within(const std::optional<Rect>& clip) const {
  if (!clip) return *this;
  const PixelBox c = Around(*clip);
  return {std::max(x0, c.x0), std::max(y0, c.y0), std::min(x1, c.x1), std::min(y1, c.y1)};
}

namespace {
void Scissor(const Batch2D::PixelBox& b) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0));
}
}  // namespace

void Batch2D::ApplyClip() {
  if (clip_) {
    Scissor(PixelBox::Around(*clip_));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

// Walks the large calls from the last one back, keeping for each band of
// columns how far up from the bottom of the view later opaque triangles
// surely cover every pixel (a pixel inside their outline). An earlier call is
// then drawn in a few strips of columns, each only from the rows covered
// under all of it up, and not at all where that is above the view: what is
// cut would be painted over, so no pixel changes, but the rasteriser never
// visits it.
void Batch2D::FindCovered() {
  const Matrix4x4& m = viewProj_;
  if (!coverEnabled_ || calls_.size() < 2 || m.at(3, 0) != 0.0f || m.at(3, 1) != 0.0f || m.at(3, 2) != 0.0f ||
      m.at(3, 3) == 0.0f)
    return;
  GLint vp[4] = {};
  glGetIntegerv(GL_VIEWPORT, vp);
  if (vp[2] <= 0 || vp[3] <= 0) return;
  const float vw = static_cast<float>(vp[2]), vh = static_cast<float>(vp[3]);
  const float w = m.at(3, 3);
  const int bands = (vp[2] + CoverBand - 1) / CoverBand;
  coveredTo_.assign(static_cast<size_t>(bands), 0);
  strips_.clear();
  bool any = false;
  for (size_t k = calls_.size(); k-- > 0;) {
    Call& call = calls_[k];
    if (!call.large) continue;
    // The call's vertices in pixels of the view.
    uint32_t lo = std::numeric_limits<uint32_t>::max(), hi = 0;
    for (size_t i = call.begin; i < call.end; ++i) lo = std::min(lo, indices_[i]), hi = std::max(hi, indices_[i]);
    pixels_.resize(hi - lo + 1);
    float x0 = std::numeric_limits<float>::max(), x1 = std::numeric_limits<float>::lowest(), top = x1;
    for (uint32_t i = lo; i <= hi; ++i) {
      const GpuVertex& g = vertices_[i];
      const float x = (m.at(0, 0) * g.x + m.at(0, 1) * g.y + m.at(0, 2) * g.z + m.at(0, 3)) / w;
      const float y = (m.at(1, 0) * g.x + m.at(1, 1) * g.y + m.at(1, 2) * g.z + m.at(1, 3)) / w;
      pixels_[i - lo] = Vector2((x + 1.0f) * 0.5f * vw, (y + 1.0f) * 0.5f * vh);
    }
    for (size_t i = call.begin; i < call.end; ++i) {
      const Vector2 p = pixels_[indices_[i] - lo];
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), top = std::max(top, p.y);
    }
    if (!(x1 > 0.0f && x0 < vw && top > 0.0f)) continue;  // outside the view: the culling's business
    const int b0 = std::clamp(static_cast<int>(std::floor(x0 / CoverBand)), 0, bands - 1);
    const int b1 = std::clamp(static_cast<int>(std::floor(x1 / CoverBand)), 0, bands - 1);
    if (any) {
      // Strips of columns, each drawn from the lowest row covered under all of it.
      const int strips = std::min(MaxStrips, b1 - b0 + 1);
      float saved = 0.0f;
      call.stripBegin = call.stripEnd = strips_.size();
      for (int s = 0; s < strips; ++s) {
        const int sb0 = b0 + (b1 - b0 + 1) * s / strips, sb1 = b0 + (b1 - b0 + 1) * (s + 1) / strips - 1;
        int from = coveredTo_[static_cast<size_t>(sb0)];
        for (int b = sb0 + 1; b <= sb1; ++b) from = std::min(from, coveredTo_[static_cast<size_t>(b)]);
        const int sx0 = sb0 * CoverBand, sx1 = std::min((sb1 + 1) * CoverBand, vp[2]);
        saved += static_cast<float>(std::min(from, vp[3])) * static_cast<float>(sx1 - sx0);
        if (static_cast<float>(from) > top + 1.0f) continue;  // all of it covered here
        if (strips_.size() > call.stripBegin && strips_.back().fromRow == from && strips_.back().x1 == sx0)
          strips_.back().x1 = sx1;
        else
          strips_.push_back({sx0, sx1, from});
      }
      call.stripEnd = strips_.size();
      if (call.stripEnd == call.stripBegin) {
        call.skip = true;
        GraphicsDevice::stats().covered += static_cast<int>((call.end - call.begin) / 3);
      } else if (saved >= vw * vh * MinCutShare) {
        // Columns left of the first strip or right of the last are outside the view.
        ++GraphicsDevice::stats().coverCuts;
      } else {
        strips_.resize(call.stripBegin);
        call.stripEnd = call.stripBegin;
      }
    }
    if (call.opaqueEnd > call.begin) {
      any = true;
      AddCoverage(call.begin, call.opaqueEnd, lo, b0, b1, vp[2]);
    }
  }
}

// Rows each band of columns has covered from the bottom up once the opaque
// triangles [begin, end) of indices_ are in. At a column, a point between
// the 1st and 2nd, 3rd and 4th... crossing of a piece's outline edges (edges an odd number of
// its triangles have) lies in an odd number of its triangles, so in one at
// least; pieces that share no vertex (an outline band laid over a fill) are
// taken apart, as their overlap would cancel out, and their spans joined.
// Between the columns of vertices and of edge crossings the spans move
// linearly, so a band is sampled at its outer pixel centres and those.
void Batch2D::AddCoverage(size_t begin, size_t end, uint32_t lo, int b0, int b1, int viewWidth) {
  // Pieces: vertices joined through triangles.
  const size_t n = pixels_.size();
  piece_.resize(n);
  for (size_t i = 0; i < n; ++i) piece_[i] = static_cast<uint32_t>(i);
  auto root = [this](uint32_t i) {
    while (piece_[i] != i) i = piece_[i] = piece_[piece_[i]];
    return i;
  };
  edges_.clear();
  for (size_t i = begin; i + 2 < end; i += 3) {
    const uint32_t t[3] = {indices_[i] - lo, indices_[i + 1] - lo, indices_[i + 2] - lo};
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = t[e], b = t[(e + 1) % 3];
      edges_.push_back((static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b));
      piece_[root(a)] = root(b);
    }
  }
  std::sort(edges_.begin(), edges_.end());
  // Outline edges, by the bands they reach.
  outline_.clear();
  for (size_t i = 0; i < edges_.size();) {
    size_t j = i;
    while (j < edges_.size() && edges_[j] == edges_[i]) ++j;
    if ((j - i) % 2 == 1) {  // used by an odd number of triangles
      const uint32_t a = static_cast<uint32_t>(edges_[i] >> 32), b = static_cast<uint32_t>(edges_[i] & 0xffffffffu);
      const Vector2 p = pixels_[a], q = pixels_[b];
      if (p.x != q.x) outline_.push_back({p.x < q.x ? p : q, p.x < q.x ? q : p, root(a)});
    }
    i = j;
  }
  for (int b = b0; b <= b1; ++b) {
    const float xa = static_cast<float>(b * CoverBand) + 0.5f;
    const float xb = static_cast<float>(std::min((b + 1) * CoverBand, viewWidth)) - 0.5f;
    samples_.clear();
    samples_.push_back(xa);
    samples_.push_back(xb);
    bandEdges_.clear();
    for (const OutlineEdge& e : outline_)
      if (e.a.x <= xb && e.b.x >= xa) {
        bandEdges_.push_back(&e);
        if (e.a.x > xa && e.a.x < xb) samples_.push_back(e.a.x);
        if (e.b.x > xa && e.b.x < xb) samples_.push_back(e.b.x);
      }
    // Where two edges cross (a band folded over at a sharp corner) the order
    // of the crossings changes: sample there too.
    for (size_t i = 0; i < bandEdges_.size(); ++i)
      for (size_t j = i + 1; j < bandEdges_.size(); ++j) {
        const OutlineEdge &e = *bandEdges_[i], &f = *bandEdges_[j];
        const float l = std::max({e.a.x, f.a.x, xa}), r = std::min({e.b.x, f.b.x, xb});
        if (!(l < r)) continue;
        auto at = [](const OutlineEdge& g, float x) { return g.a.y + (x - g.a.x) * (g.b.y - g.a.y) / (g.b.x - g.a.x); };
        const float dl = at(e, l) - at(f, l), dr = at(e, r) - at(f, r);
        if ((dl < 0.0f && dr > 0.0f) || (dl > 0.0f && dr < 0.0f)) samples_.push_back(l + (r - l) * dl / (dl - dr));
      }
    const int before = coveredTo_[static_cast<size_t>(b)];
    float height = std::numeric_limits<float>::max();
    for (float x : samples_) {
      // Crossings at x (each edge counted over (a.x, b.x] so a shared end
      // counts once), by piece and height; paired from below per piece.
      crossings_.clear();
      for (const OutlineEdge* e : bandEdges_)
        if (x > e->a.x && x <= e->b.x)
          crossings_.push_back({e->piece, e->a.y + (x - e->a.x) * (e->b.y - e->a.y) / (e->b.x - e->a.x)});
      std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& p, const Crossing& q) {
        return p.piece != q.piece ? p.piece < q.piece : p.y < q.y;
      });
      spans_.clear();
      for (size_t i = 0; i < crossings_.size();) {
        size_t j = i;
        while (j < crossings_.size() && crossings_[j].piece == crossings_[i].piece) ++j;
        // Between pairs the piece's triangles overlap an odd number of times,
        // so at least once; an odd count (rounding) leaves the piece out here.
        if ((j - i) % 2 == 0)
          for (size_t c = i; c < j; c += 2) spans_.push_back({crossings_[c].y, crossings_[c + 1].y});
        i = j;
      }
      std::sort(spans_.begin(), spans_.end(), [](const Span& p, const Span& q) { return p.lo < q.lo; });
      float cover = static_cast<float>(before);
      for (const Span& sp : spans_)
        if (sp.lo <= cover) cover = std::max(cover, sp.hi);
      height = std::min(height, cover);
    }
    // A pixel's margin below the outline.
    const int rows = static_cast<int>(std::floor(height - 1.0f));
    if (rows > before) coveredTo_[static_cast<size_t>(b)] = rows;
  }
}

void Batch2D::Flush() {
  RunOutside();
  if (indices_.empty() || !GraphicsDevice::available()) {
    ClearQueued();
    return;
  }
  Shader* shader = material_ ? material_->shader().get() : defaultShader_.get();
  bool ok = false;
  if (material_) {
    ok = material_->Apply(1);  // unit 0 is the batch's texture
  } else if (shader) {
    ok = shader->isSupported();
  } else if (!reportedMissingShader_) {
    reportedMissingShader_ = true;
    Log::Error("Batch2D: no default shader (Shaders/Sprite) to draw with");
  }
  if (!ok) {
    ClearQueued();
    return;
  }
  // Plain-colour pieces use the shader without the texture read when it
  // builds; otherwise the textured one, which samples the white texture.
  Shader* plain = !material_ && plainShader_ && plainShader_->isSupported() ? plainShader_.get() : shader;
  texture_->Bind(0);
  ApplyClip();
  EnsureBuffers();
  FindCovered();
  // Draws in order: neighbouring pieces of one kind together; a cut call in
  // each of its strips; a covered one not at all.
  segments_.clear();
  for (size_t p = 0; p < pieces_.size(); ++p) {
    const Piece& piece = pieces_[p];
    const Call& call = calls_[piece.call];
    if (call.skip) continue;
    const size_t first = piece.first, count = (p + 1 < pieces_.size() ? pieces_[p + 1].first : indices_.size()) - first;
    if (call.stripEnd > call.stripBegin) {
      for (size_t st = call.stripBegin; st < call.stripEnd; ++st) segments_.push_back({first, count, piece.kind, st});
    } else if (!segments_.empty() && segments_.back().strip == NoStrip && segments_.back().kind == piece.kind &&
               segments_.back().offset + segments_.back().count == first) {
      segments_.back().count += count;
    } else {
      segments_.push_back({first, count, piece.kind, NoStrip});
    }
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  Shader* current = nullptr;
  if (material_) {
    SetUniforms(shader);  // Apply put its program in use
    current = shader;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  bool blending = true;
  GLint vp[4] = {};
  if (!strips_.empty()) glGetIntegerv(GL_VIEWPORT, vp);
  for (const Segment& seg : segments_) {
    Shader* with = seg.kind.fill == Fill::Plain ? plain : shader;
    if (with != current) {
      if (!with->Use()) continue;
      SetUniforms(with);
      current = with;
    }
    if (seg.kind.blend != blending) {
      blending = seg.kind.blend;
      if (blending)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
    }
    if (seg.strip != NoStrip) {
      // The strip's columns from the first row not covered by later calls.
      const Strip& st = strips_[seg.strip];
      Scissor(PixelBox{vp[0] + st.x0, vp[1] + st.fromRow, vp[0] + st.x1, vp[1] + vp[3]}.Within(clip_));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(seg.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(seg.offset * sizeof(uint32_t)));
    const int triangles = static_cast<int>(seg.count / 3);
    GraphicsDevice::CountDraw(triangles);
    if (with == plain && plain != shader) GraphicsDevice::stats().plainTriangles += triangles;
    if (!blending) GraphicsDevice::stats().opaqueTriangles += triangles;
    if (seg.strip != NoStrip) ApplyClip();
  }
  ++GraphicsDevice::stats().batches;
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  ClearQueued();
}
