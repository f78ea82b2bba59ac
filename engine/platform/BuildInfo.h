#pragma once
#include <string>

// Facts fixed when the program was built.
class BuildInfo {
 public:
  // The application's version text ("0.1.0"), from the project version.
  static const std::string& version();
};
