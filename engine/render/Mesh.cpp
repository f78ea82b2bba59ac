/*
 * Keeps mesh arrays on the CPU and packs them into one interleaved GL vertex buffer plus an index
 * buffer. The setters replace an array and raise dirty_; Draw then calls Upload, as it also does
 * when no GL objects exist yet or the device generation has changed. Vertices go in before
 * triangles, because SetTriangles checks indices against the current vertex count. Normals and
 * bounds do not follow a vertex change until their Recalculate methods are called.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Color32.h"
#include "engine/render/GL.h"
#include "engine/render/GraphicsDevice.h"

namespace {
// One vertex as the buffer holds it: 52 bytes without padding, fields at offsets 0, 12, 20, 24 and
// 36. Upload describes the same layout to GL, so a changed field needs its attribute call changed
// too.
struct MeshVertex {
  float pos[3];
  float uv[2];
  uint8_t color[4];
  float normal[3];
  float tangent[4];
};
}  // namespace

Mesh::~Mesh() { Release(); }

void Mesh::Release() {
  // GL names are deleted only under the generation that made them; otherwise they are just
  // forgotten.
  if (vao_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::available()) {
    GLuint a = vao_, b[2] = {vbo_, ibo_};
    glDeleteVertexArrays(1, &a);
    glDeleteBuffers(2, b);
  }
  vao_ = vbo_ = ibo_ = 0;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  dirty_ = true;
}
bool Mesh::SetTriangles(std::vector<int> t) {
  // All checks come before the move, so a refused list leaves the old triangles and dirty_ as they
  // were. With 4 vertices, index 4 is refused.
  for (int i : t)
    if (i < 0 || i >= vertexCount()) {
      Log::Error("Mesh.SetTriangles: index " + std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                 " vertices");
      return false;
    }
  if (t.size() % 3 != 0) {
    Log::Error("Mesh.SetTriangles: " + std::to_string(t.size()) + " indices is not a whole number of triangles");
    return false;
  }
  triangles_ = std::move(t);
  dirty_ = true;
  return true;
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  dirty_ = true;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  dirty_ = true;
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  dirty_ = true;
}
void Mesh::SetTangents(std::vector<Vector4> t) {
  tangents_ = std::move(t);
  dirty_ = true;
}
void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
  normals_.clear();
  colors_.clear();
  tangents_.clear();
  dirty_ = true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // faces weigh more in a shared vertex's normal.
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (auto& v : n) v = v.normalized();
  normals_ = std::move(n);
  dirty_ = true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // Stored as centre and full size: corners (0,0,0) and (2,4,0) give (1,2,0) and (2,4,0).
  bounds_ = {(lo + hi) * 0.5f, hi - lo};
}

void Mesh::Upload() {
  if (!vao_ || generation_ != GraphicsDevice::generation()) {
    vao_ = vbo_ = ibo_ = 0;
    generation_ = GraphicsDevice::generation();
    GLuint a, b[2];
    glGenVertexArrays(1, &a);
    glGenBuffers(2, b);
    vao_ = a;
    vbo_ = b[0];
    ibo_ = b[1];
    // The VAO remembers the attribute layout and the index buffer binding made while it is bound,
    // so this setup runs once per generation.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, tangent)));
    glVertexAttrib1f(5, 0.0f);
  } else {
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the VAO, so glBufferData below needs it bound again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  std::vector<MeshVertex> data(vertices_.size());
  for (size_t i = 0; i < data.size(); ++i) {
    MeshVertex& d = data[i];
    const Vector3& p = vertices_[i];
    d.pos[0] = p.x, d.pos[1] = p.y, d.pos[2] = p.z;
    // Defaults apply per vertex: with 4 vertices and 2 uvs, the last two get uv 0.
    Vector2 uv = i < uv_.size() ? uv_[i] : Vector2{};
    d.uv[0] = uv.x, d.uv[1] = uv.y;
    Color32 c = i < colors_.size() ? Color32(colors_[i]) : Color32(255, 255, 255, 255);
    d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
    Vector3 n = i < normals_.size() ? normals_[i] : Vector3{0, 0, -1};
    d.normal[0] = n.x, d.normal[1] = n.y, d.normal[2] = n.z;
    Vector4 t = i < tangents_.size() ? tangents_[i] : Vector4{1, 0, 0, 1};
    d.tangent[0] = t.x, d.tangent[1] = t.y, d.tangent[2] = t.z, d.tangent[3] = t.w;
  }
  const GLenum usage = dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(), usage);
  std::vector<uint32_t> idx(triangles_.begin(), triangles_.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
  dirty_ = false;
}

bool Mesh::Draw() {
  if (!GraphicsDevice::available()) return false;
  if (triangles_.empty()) return true;
  // Arrays set in a different order may disagree for a moment; draw only
  // what the index list can reach.
  for (int i : triangles_)
    if (i >= vertexCount()) return false;
  if (dirty_ || !vao_ || generation_ != GraphicsDevice::generation())
    Upload();
  else
    glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles_.size()), GL_UNSIGNED_INT, nullptr);
  GraphicsDevice::CountDraw(static_cast<int>(triangles_.size() / 3));
  // Unbinding keeps later index buffer bindings from changing this mesh's VAO.
  glBindVertexArray(0);
  return true;
}
