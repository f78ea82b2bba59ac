#pragma once
#include <string>
#include <vector>

// Lines as one indented block, for a failure message that lists them.
inline std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "\n  " + l;
  return s;
}
