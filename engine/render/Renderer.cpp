/*
 * Keeps the static list of enabled renderers and gives a renderer its own material copy on demand.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/SortingLayer.h"

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> list;
  return list;
}
uint64_t g_sequence = 0;
}  // namespace

void Renderer::SetSortingLayerName(std::string name) {
  // The layer value is looked up before the move below empties name.
  sortingLayerValue_ = SortingLayer::GetLayerValueFromName(name);
  sortingLayerName_ = std::move(name);
}

std::shared_ptr<Material> Renderer::material() {
  if (material_ && !ownsMaterial_) {
    // From here on sharedMaterial() returns the copy too. Without a material the flag stays clear,
    // so one set later is still copied.
    material_ = std::make_shared<Material>(*material_);
    ownsMaterial_ = true;
  }
  return material_;
}

void Renderer::OnEnable() {
  sequence_ = ++g_sequence;
  Registry().push_back(this);
}

void Renderer::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Renderer*>& Renderer::all() { return Registry(); }
