#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Which of the 32 layers collide with which. Everything collides until the
// content says otherwise: settings/layers.json holds, beside the layer names,
//   "collision": {"ignore": [["LayerA", "LayerB"], ...]}
// The matrix is symmetric.
class PhysicsLayers {
 public:
  PhysicsLayers();

  bool Collides(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (masks_[static_cast<size_t>(a)] >> b) & 1u;
  }
  void SetIgnore(int a, int b, bool ignore);
  // Bit j is set when layer `layer` collides with layer j.
  uint32_t MaskOf(int layer) const;
  void Reset();

  // Reads the "collision" member of a layers document; bad entries are
  // logged with the file name and skipped. Returns the number of ignored pairs.
  int Load(const nlohmann::json& doc, const std::string& file);
  // Reads <contentRoot>/settings/layers.json if it exists.
  void LoadFile(const std::string& path);

 private:
  std::array<uint32_t, 32> masks_;
};
