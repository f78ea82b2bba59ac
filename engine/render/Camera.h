#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"

class ImageEffect;
class Material;
class Shader;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"},
           {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"});

// Looks along its transform's forward (+z) and draws the renderers of the
// layers in cullingMask. Orthographic: orthographicSize is half the visible
// height in world units. Screen points are pixels of the render resolution
// (or of targetTexture) with the origin at the bottom left; their z is the
// distance in front of the camera. Cameras draw in depth order, cameras with
// a target texture before those drawing to the screen.
class Camera : public Behaviour {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  Rect rect{0, 0, 1, 1};  // viewport as fractions of the target
  Color backgroundColor{0.192156866f, 0.301960796f, 0.474509805f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = LayerMask::AllLayers;
  std::shared_ptr<RenderTexture> targetTexture;

  // The enabled camera tagged "MainCamera"; else the first enabled camera; else null.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Draws this camera now, into targetTexture or the screen (needs a renderer).
  void Render();
  // The same, every object drawn with shader instead of its own material.
  void RenderWithShader(const std::shared_ptr<Shader>& shader);
  // Takes every setting of other (target texture included) and its world position and rotation.
  void CopyFrom(const Camera& other);

  // Post-processes run after this camera draws, in the order they were added.
  void AddImageEffect(ImageEffect* effect);
  void RemoveImageEffect(ImageEffect* effect);
  const std::vector<ImageEffect*>& imageEffects() const { return imageEffects_; }

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("orthographic", &Camera::orthographic);
    f.Add("orthographicSize", &Camera::orthographicSize);
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("nearClipPlane", &Camera::nearClipPlane);
    f.Add("farClipPlane", &Camera::farClipPlane);
    f.Add("depth", &Camera::depth);
    f.Add("rect", &Camera::rect);
    f.Add("backgroundColor", &Camera::backgroundColor);
    f.Add("clearFlags", &Camera::clearFlags);
    f.Add("cullingMask", &Camera::cullingMask);
    f.Add("targetTexture", &Camera::targetTexture);
  }

 private:
  // Camera-space point for viewport coordinates (-1..1) at distance d.
  Vector3 Unproject(float ndcX, float ndcY, float d) const;

  std::vector<ImageEffect*> imageEffects_;
  std::shared_ptr<Material> replacement_;
};
