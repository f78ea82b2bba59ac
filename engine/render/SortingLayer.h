#pragma once
#include <string>
#include <vector>

// Named 2D draw layers, drawn in list order ("Default" first unless the
// content's settings/sorting_layers.json {"layers": [...]} says otherwise).
class SortingLayer {
 public:
  // Position in the draw order; unknown names are the Default layer's (a warning names them).
  static int GetLayerValueFromName(const std::string& name);
  static bool Exists(const std::string& name);
  static const std::vector<std::string>& layers();
  static void SetLayers(std::vector<std::string> names);
  // Reads settings/sorting_layers.json under the content root, if present.
  static void LoadSettings(const std::string& contentRoot);
};
