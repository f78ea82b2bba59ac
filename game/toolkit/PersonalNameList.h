#pragma once
#include <string>
#include <vector>

// English given names from the content table "Names/PersonalNameList" (a
// few names occur twice), read from the current engine's content once, on
// first use, and kept for the process.
class PersonalNameList {
 public:
  static constexpr const char* Address = "Names/PersonalNameList";

  // Throws std::runtime_error naming the table when it is missing or damaged.
  static const std::vector<std::string>& USNameList();
  // One name, uniformly, with the shared generator.
  static const std::string& RandomName();

  // The names of a table's text; throws std::runtime_error when it is not
  // {"names": [text, ...]} with at least one non-empty name.
  static std::vector<std::string> Parse(const std::string& text);
};
