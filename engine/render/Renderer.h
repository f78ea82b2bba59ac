#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

class Batch2D;
class Camera;

// What a renderer draws with: the camera's batch (in world units) and its
// matrices. Renderers that draw outside the batch Flush() it first.
struct RenderContext {
  Batch2D& batch;
  Camera& camera;
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProj;
  Material* replacement = nullptr;  // draw with this instead of the renderer's own material
};

// Base of everything a camera draws. Drawn when enabled and its object is
// active, in order of sorting layer, then sorting order, then distance from
// the camera (farther first), then the order renderers were enabled.
class Renderer : public Behaviour {
 public:
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);
  int sortingLayerValue() const { return sortingLayerValue_; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // The material this renderer draws with (null: the renderer's default).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  // This renderer's own copy of its material, made on first call.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  int renderQueue() const { return material_ ? material_->renderQueue() : 3000; }

  virtual void Draw(RenderContext& ctx) = 0;

  void OnEnable() override;
  void OnDisable() override;
  // Every enabled renderer on an active object, in the order they were enabled.
  static const std::vector<Renderer*>& all();
  uint64_t enableSequence() const { return sequence_; }

  template <class F>
  static void Fields(F& f) {
    f.Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName);
    f.Add("sortingOrder", &Renderer::sortingOrder_);
    f.Add("material", &Renderer::material_);
  }

 protected:
  std::shared_ptr<Material> material_;

 private:
  std::string sortingLayerName_ = "Default";
  int sortingLayerValue_ = 0;
  int sortingOrder_ = 0;
  bool ownsMaterial_ = false;
  uint64_t sequence_ = 0;
};
