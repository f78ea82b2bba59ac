#pragma once
#include <functional>

// Opens the skin list dialog: its scene loads additively over Main.
class SkinListDialogManager {
 public:
  static void ShowDialog(std::function<void()> callback);
};
