#pragma once
#include <array>
#include <initializer_list>
#include <string>

// The 32 layer names (content data); "Default" is layer 0.
class LayerMask {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);        // empty when unnamed
  static int GetMask(std::initializer_list<std::string> names);
  static void SetNames(const std::array<std::string, 32>& names);
  static constexpr int AllLayers = ~0;
};
