#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color32.h"
#include "engine/render/TextureAtlas.h"

class Material;
class Shader;
class Texture;

// One vertex of 2D geometry, already in the space of the current
// view-projection (world units under a camera, pixels in screen space).
struct Vertex2D {
  Vector3 position;
  Vector2 uv;
  Color32 color;
};

// Work queued outside the batch (point sprites) that must reach the GL
// before anything queued after it.
class OutsideDraw {
 public:
  virtual void DrawNow() = 0;
  // The batch lets go of it without drawing (its GL objects are going).
  virtual void Drop() = 0;

 protected:
  ~OutsideDraw() = default;
};

// Collects textured, coloured triangles and draws them in as few GL calls as
// the state allows. Small plain images drawn with the default material go
// through a shared atlas (see TextureAtlas), so sprites, lines and text of
// different images still make one draw; a large or special texture, a custom
// material, a new clip rectangle or a new view-projection starts a new draw.
// Textures and materials passed in must stay alive until the next Flush()
// (the renderer flushes at the end of every camera and of every canvas hook).
class Batch2D {
 public:
  Batch2D();
  ~Batch2D();
  Batch2D(const Batch2D&) = delete;
  Batch2D& operator=(const Batch2D&) = delete;

  // The shader of default-material draws (content "Shaders/Sprite").
  void SetDefaultShader(std::shared_ptr<Shader> shader);
  void SetViewProjection(const Matrix4x4& viewProj);
  const Matrix4x4& viewProjection() const { return viewProj_; }
  // Pixel space of a target of the given size: origin bottom-left, y up.
  static Matrix4x4 PixelProjection(float width, float height);
  // Draws outside this rectangle (target pixels, origin bottom-left) are cut.
  void SetClipRect(std::optional<Rect> clip);
  const std::optional<Rect>& clipRect() const { return clip_; }
  // Whole target pixels [x0, x1) x [y0, y1).
  struct PixelBox {
    int x0, y0, x1, y1;
    static PixelBox Around(const Rect& r);  // every pixel r touches
    PixelBox Within(const std::optional<Rect>& clip) const;  // cut to the clip's pixels, when there is one
  };

  // Corners in order bottom-left, top-left, top-right, bottom-right; uv is the
  // texture rectangle (0..1) mapped onto them. A null texture draws plain colour.
  void DrawQuad(const Vector3 (&corners)[4], const Rect& uv, Color32 color, Texture* texture,
                Material* material = nullptr);
  // An axis-aligned rectangle in the current space.
  void DrawRect(const Rect& rect, const Rect& uv, Color32 color, Texture* texture, Material* material = nullptr);
  void DrawTriangles(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices, Texture* texture,
                     Material* material = nullptr);
  void Flush();
  // d draws (once) before the next draw is queued here or the batch
  // flushes, so that it keeps its place in painter order.
  void SetPendingOutside(OutsideDraw* d) { outside_ = d; }
  OutsideDraw* pendingOutside() const { return outside_; }
  // Drops GL objects (the context is about to go).
  void ReleaseDevice();
  // Turns the atlas off (each texture its own draw), for comparisons.
  void SetAtlasEnabled(bool on) { atlasEnabled_ = on; }
  // Draws wholly outside the view are dropped before upload (they would
  // give no pixel); off for comparisons.
  void SetCullingEnabled(bool on) { cullingEnabled_ = on; }
  // Large plain-colour draws (on the white texture) go through a variant of
  // the default shader without the texture read: the same bytes, as the
  // white texel is exactly one, for much less work per pixel on a software
  // rasteriser. Off for comparisons.
  void SetPlainColorEnabled(bool on) {
    Flush();
    plainEnabled_ = on;
  }

  // Large opaque calls (opaque vertex colours on an opaque texture) are
  // drawn without blending, which gives the same bytes for less work per
  // pixel. Off for comparisons.
  void SetUnblendedOpaqueEnabled(bool on) {
    Flush();
    unblendedEnabled_ = on;
  }
  // A large call is drawn only above the rows that later large opaque calls
  // in the same batch surely cover (a scissor), or not at all when they cover
  // all of it: what is cut would be painted over. Off for comparisons.
  void SetCoveredCutEnabled(bool on) {
    Flush();
    coverEnabled_ = on;
  }
  TextureAtlas& atlas() { return atlas_; }
  // Every draw uses this material instead of its own while set (a camera
  // rendering with a replacement shader); null: each draw's own.
  void SetReplacementMaterial(Material* material) { replacement_ = material; }

 private:
  struct GpuVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
  };
  // Picks the texture to draw with (the atlas page or the texture itself),
  // starts a new draw if the state changes, and gives the uv remapping.
  Rect Prepare(Texture* texture, Material* material, size_t vertexCount, bool uvInUnitSquare);
  bool EnsureBuffers();
  void SetUniforms(Shader* shader);
  void ApplyClip();
  void FindCovered();
  void AddCoverage(size_t begin, size_t end, uint32_t lo, int b0, int b1, int viewWidth);
  void ClearQueued();
  // Wholly beyond one side of the view: no pixel would come of it.
  template <class Points>
  bool Outside(const Points& points) const;
  void Append(std::span<const Vertex2D> v, std::span<const uint32_t> idx, const Rect& map, bool opaque, bool plain);
  static bool OpaqueTexture(Texture* texture);
  float ViewShare(std::span<const Vertex2D> v, std::span<const uint32_t> idx) const;
  void Skip(Texture* texture, Material* material, bool uvInUnitSquare);
  void RunOutside() {
    if (OutsideDraw* d = outside_) {
      outside_ = nullptr;
      d->DrawNow();
    }
  }

  std::shared_ptr<Shader> defaultShader_;
  Matrix4x4 viewProj_;
  std::optional<Rect> clip_;
  std::vector<GpuVertex> vertices_;
  std::vector<uint32_t> indices_;  // every triangle, in painter's order
  // How a piece of the queue is drawn: with the texture read or plain
  // colour (on the white texture the same value without the read), and
  // blended or not.
  enum class Fill : uint8_t { Textured, Plain };
  struct Kind {
    Fill fill;
    bool blend;
    bool operator==(const Kind&) const = default;
  };
  // A call's triangles [first, next piece's first) of one kind: its opaque
  // ones up to its first see-through one, then the rest.
  struct Piece {
    size_t first;
    Kind kind;
    uint32_t call;
  };
  std::vector<Piece> pieces_;
  struct Call {
    size_t begin, opaqueEnd, end;  // triangles [begin, end) of indices_, opaque up to opaqueEnd
    bool large;  // takes part in finding what later calls cover
    bool skip = false;  // wholly covered by later ones
    size_t stripBegin = 0, stripEnd = 0;  // drawn in these strips_ when any
  };
  std::vector<Call> calls_;
  // Columns [x0, x1) of the view drawn from row fromRow up.
  struct Strip {
    int x0, x1, fromRow;
  };
  std::vector<Strip> strips_;
  std::vector<int> coveredTo_;  // per band of columns: rows [0, n) covered so far
  // Working lists of the coverage walk, kept between frames.
  struct OutlineEdge {
    Vector2 a, b;  // a left of b
    uint32_t piece;
  };
  struct Crossing {
    uint32_t piece;
    float y;
  };
  struct Span {
    float lo, hi;
  };
  std::vector<Vector2> pixels_;
  std::vector<uint32_t> piece_;
  std::vector<uint64_t> edges_;
  std::vector<OutlineEdge> outline_;
  std::vector<const OutlineEdge*> bandEdges_;
  std::vector<float> samples_;
  std::vector<Crossing> crossings_;
  std::vector<Span> spans_;
  struct Segment {
    size_t offset, count;
    Kind kind;
    size_t strip;  // into strips_, or none
  };
  std::vector<Segment> segments_;
  std::shared_ptr<Shader> plainShader_;
  Texture* texture_ = nullptr;
  Material* material_ = nullptr;
  Material* replacement_ = nullptr;
  TextureAtlas atlas_;
  bool atlasEnabled_ = true;
  bool cullingEnabled_ = true;
  bool plainEnabled_ = true;
  bool coverEnabled_ = true;
  bool unblendedEnabled_ = true;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, generation_ = 0;
  bool reportedMissingShader_ = false;
  OutsideDraw* outside_ = nullptr;
};
