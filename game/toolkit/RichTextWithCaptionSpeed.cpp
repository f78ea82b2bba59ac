#include "game/toolkit/RichTextWithCaptionSpeed.h"

#include <string_view>

namespace {
constexpr std::string_view Hidden = "<color=#ffffff00>";

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the tag at s[i] ('<'), or 0 when it is not a tag the text
// component understands (then it is shown as written, so it counts).
size_t TagAt(const std::string& s, size_t i) {
  if (s[i] != '<') return 0;
  size_t end = i + 1;
  while (end < s.size() && end - i < 64 && s[end] != '>' && s[end] != '<') ++end;
  if (end >= s.size() || s[end] != '>') return 0;
  const std::string_view body(s.data() + i + 1, end - i - 1);
  const bool known = body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/color" ||
                     body == "/size" || body.starts_with("color=") || body.starts_with("size=");
  return known ? end - i + 1 : 0;
}
}  // namespace

int RichTextWithCaptionSpeed::VisibleLength(const std::string& caption) {
  int n = 0;
  for (size_t i = 0; i < caption.size();) {
    if (size_t t = TagAt(caption, i)) {
      i += t;
      continue;
    }
    ++n;
    ++i;
    while (i < caption.size() && Continuation(caption[i])) ++i;
  }
  return n;
}

std::string RichTextWithCaptionSpeed::Reveal(const std::string& caption, int count) {
  std::string out;
  out.reserve(caption.size() + Hidden.size() + 8);
  size_t i = 0;
  // The revealed part as written, tags and all, up to the count-th character.
  for (int shown = 0; i < caption.size() && shown < count;) {
    if (size_t t = TagAt(caption, i)) {
      out.append(caption, i, t);
      i += t;
      continue;
    }
    const size_t start = i++;
    while (i < caption.size() && Continuation(caption[i])) ++i;
    out.append(caption, start, i - start);
    ++shown;
  }
  out += Hidden;
  // The rest, with its own colours made transparent (they would show
  // through). A colour span opened in the revealed part and closed in the
  // hidden one must not close the transparent span instead: its close tags
  // wait until after it.
  int opened = 0, deferred = 0;
  while (i < caption.size()) {
    if (size_t t = TagAt(caption, i)) {
      if (caption.compare(i, 6, "<color") == 0) {
        out += Hidden;
        ++opened;
      } else if (caption.compare(i, t, "</color>") == 0 && opened == 0) {
        ++deferred;
      } else {
        if (caption.compare(i, t, "</color>") == 0) --opened;
        out.append(caption, i, t);
      }
      i += t;
      continue;
    }
    out += caption[i++];
  }
  out += "</color>";
  for (; deferred > 0; --deferred) out += "</color>";
  return out;
}
