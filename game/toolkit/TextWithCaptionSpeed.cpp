/*
 * Counts and cuts UTF-8 captions by code point, so that a cut does not split a multi-byte
 * character.
 */
#include "game/toolkit/TextWithCaptionSpeed.h"

namespace {
// Bytes after the first of a code point have the form 10xxxxxx.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t TextWithCaptionSpeed::Utf8Prefix(const std::string& s, int count) {
  size_t i = 0;
  for (int k = 0; k < count && i < s.size(); ++k) {
    // For "éa", three bytes, a count of 1 returns 2.
    ++i;
    while (i < s.size() && Continuation(s[i])) ++i;
  }
  return i;
}

int TextWithCaptionSpeed::CodePoints(const std::string& s) {
  int n = 0;
  for (char c : s)
    if (!Continuation(c)) ++n;
  return n;
}

void TextWithCaptionSpeed::UpdateText(const std::string& caption, int displayCharacterCount) {
  SetText(caption.substr(0, Utf8Prefix(caption, displayCharacterCount)));
}
