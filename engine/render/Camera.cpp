/*
 * Converts points between world, viewport and screen space, keeps the list of enabled cameras, and
 * hands drawing to the running RenderSystem. Conversions pass through viewport coordinates, 0..1
 * across pixelRect(), with z carrying the distance in front of the camera both ways. Camera space
 * looks down -z, so that distance changes sign on entering or leaving it. Matrices and rectangles
 * are worked out afresh from the public fields and the transform on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {
// Non-owning pointers in the order of enabling; a camera must pass through OnDisable() before it
// is destroyed, or a dangling pointer stays here.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::OnEnable() { Registry().push_back(this); }
void Camera::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
// This is the live list: enabling or disabling a camera while iterating over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return Registry().empty() ? nullptr : Registry().front();
}

Rect Camera::pixelRect() const {
  const float tw = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
  const float th = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
  // Clamps the edges, not the size, so a rect partly off the target loses that part: x = -0.25
  // with width 1 on an 800 pixel target gives 0 to 600.
  const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * tw, y0 * th, std::max(0.0f, x1 - x0) * tw, std::max(0.0f, y1 - y0) * th};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  // The fallback keeps a rect of no height from dividing by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  // The z flip turns the transform's forward +z into camera-space -z. Unit scale is passed so that
  // the object's own scale doesn't distort the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) * Matrix4x4::Scale({1, 1, -1});
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The flip is its own inverse, so inverting the product only swaps the order of the factors.
  return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    const float s = orthographicSize;
    // Size 5 at aspect 2 shows 20 by 10 world units.
    return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::Unproject(float nx, float ny, float d) const {
  const float a = aspect();
  if (orthographic) return {nx * orthographicSize * a, ny * orthographicSize, -d};
  const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // At distance d half the visible height is d * t: with a 90 degree view and d = 10, ny = 1 gives
  // y = 10.
  return {nx * d * t * a, ny * d * t, -d};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return cameraToWorldMatrix().MultiplyPoint3x4(Unproject(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, v.z));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(w);
  const float d = -c.z;
  const float a = aspect();
  float nx, ny;
  if (orthographic) {
    nx = c.x / (orthographicSize * a);
    ny = c.y / orthographicSize;
  } else {
    const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Points level with the camera have no screen position; keep them finite.
    const float dd = std::fabs(d) < 1e-6f ? 1e-6f : d;
    // Behind the camera dd is negative, which mirrors x and y; callers must check that the
    // returned z is positive.
    nx = c.x / (dd * t * a);
    ny = c.y / (dd * t);
  }
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, d};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(nearPoint, transform()->forward());
  Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane});
  // A perspective ray starts on the near plane, not at the camera's position.
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::RenderWithShader(const std::shared_ptr<Shader>& shader) {
  RenderSystem* r = RenderSystem::Current();
  if (!r) {
    Log::Error("Camera.RenderWithShader: no renderer is running");
    return;
  }
  if (!shader) return;
  // The material is kept between calls and rebuilt only when the shader changes.
  if (!replacement_ || replacement_->shader() != shader) {
    replacement_ = std::make_shared<Material>(shader);
    replacement_->SetHidden(true);
  }
  r->RenderCameraReplaced(*this, replacement_.get());
}

void Camera::CopyFrom(const Camera& o) {
  orthographic = o.orthographic;
  orthographicSize = o.orthographicSize;
  fieldOfView = o.fieldOfView;
  nearClipPlane = o.nearClipPlane;
  farClipPlane = o.farClipPlane;
  depth = o.depth;
  rect = o.rect;
  backgroundColor = o.backgroundColor;
  clearFlags = o.clearFlags;
  cullingMask = o.cullingMask;
  // The texture is shared, not duplicated, so both cameras then draw into the same one.
  targetTexture = o.targetTexture;
  transform()->SetPositionAndRotation(o.transform()->position(), o.transform()->rotation());
}

void Camera::AddImageEffect(ImageEffect* effect) {
  // Null and repeated effects are ignored. The list doesn't own its effects, so each must be
  // removed before it is destroyed.
  if (effect && std::find(imageEffects_.begin(), imageEffects_.end(), effect) == imageEffects_.end())
    imageEffects_.push_back(effect);
}
void Camera::RemoveImageEffect(ImageEffect* effect) { std::erase(imageEffects_, effect); }

void Camera::Render() {
  if (RenderSystem* r = RenderSystem::Current())
    r->RenderCamera(*this);
  else
    Log::Error("Camera.Render: no renderer is running");
}
