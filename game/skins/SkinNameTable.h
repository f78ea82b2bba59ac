#pragma once
#include <string>
#include <unordered_map>

// Display names of the skins, keyed by a skin row's nameId, from the content
// file at Address: {"names": {"1001": "Tabby", ...}}. Read once per process.
class SkinNameTable {
 public:
  static constexpr const char* Address = "Text/SkinNames";

  // The name for nameId, or fallback when the table has none.
  static std::string NameOf(int nameId, const std::string& fallback);
  // Parses the table text; a damaged text is reported and reads as empty.
  static std::unordered_map<int, std::string> Parse(const std::string& text, const std::string& where);
  // Forgets the cached table (tests; a new content folder).
  static void Unload();

 private:
  static const std::unordered_map<int, std::string>& Table();
};
