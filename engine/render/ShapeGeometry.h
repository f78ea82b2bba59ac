#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Batch2D.h"

// Outlines and triangles of filled 2D shapes. Polygons are simple (not
// self-intersecting) outlines of either winding; helpers that need a
// winding make the polygon counter-clockwise first.
namespace shape_geometry {

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(std::span<const Vector2> polygon);
// Drops repeated and collinear points and makes the winding counter-clockwise.
std::vector<Vector2> Clean(std::span<const Vector2> polygon);
// The forms below that take `out` write into it (it must not be the input),
// so a caller that keeps its lists allocates only while they grow.
void Clean(std::span<const Vector2> polygon, std::vector<Vector2>& out);

// Ear clipping. Appends triangles as indices into polygon (base added) and
// returns false when the outline is degenerate or self-intersecting, in which
// case it appends a fan so that something is still drawn.
bool Triangulate(std::span<const Vector2> polygon, std::vector<uint32_t>& indices, uint32_t base = 0);

// Each vertex of a counter-clockwise polygon moved along its corner's
// bisector so that every edge moves `distance` outward (negative: inward).
// Mitres longer than miterLimit × |distance| are cut to that length.
std::vector<Vector2> Offset(std::span<const Vector2> polygon, float distance, float miterLimit = 4.0f);
void Offset(std::span<const Vector2> polygon, float distance, float miterLimit, std::vector<Vector2>& out);

// Outline points of the standard shapes, counter-clockwise.
std::vector<Vector2> Ellipse(Vector2 center, Vector2 radii, int segments);
void Ellipse(Vector2 center, Vector2 radii, int segments, std::vector<Vector2>& out);
std::vector<Vector2> RoundedRect(Vector2 center, Vector2 size, float cornerRadius, int segmentsPerCorner);
void RoundedRect(Vector2 center, Vector2 size, float cornerRadius, int segmentsPerCorner, std::vector<Vector2>& out);
// Segments that keep a circle of this radius within a fraction of a pixel of
// round (at least 12).
int SegmentsFor(float radiusInPixels);

// Appends a filled polygon with per-vertex colour (counter-clockwise input).
void AppendFill(std::span<const Vector2> polygon, float z, const std::function<Color32(Vector2)>& color,
                std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices);
// Appends the band between two outlines of the same vertex count (a loop),
// coloured a on the first and b on the second.
void AppendBand(std::span<const Vector2> from, std::span<const Vector2> to, float z, Color32 a, Color32 b,
                std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices);

}  // namespace shape_geometry
