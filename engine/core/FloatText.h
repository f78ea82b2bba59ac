#pragma once
#include <string>
#include <string_view>

// Floating-point text without locale: the shortest text that reads back as
// the same float, and a strict whole-text parse. Both use the standard
// library's charconv where it has the floating-point forms; the browser
// toolchain's library does not, and gets the portable forms below.
std::string ShortestFloatText(float value);
// True when the whole of text is one number in from_chars' general form
// (no leading '+' or blanks, no hexadecimal); out is then set.
bool ParseDouble(std::string_view text, double& out);

// The portable forms, built everywhere so that tests hold them to charconv.
namespace PortableFloatText {
std::string Shortest(float value);
bool Parse(std::string_view text, double& out);
}  // namespace PortableFloatText
