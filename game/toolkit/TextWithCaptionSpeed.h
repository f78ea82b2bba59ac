#pragma once
#include "game/toolkit/TextWithCaptionSpeedParent.h"

// A typewriter text that shows the revealed part of its caption only.
class TextWithCaptionSpeed : public TextWithCaptionSpeedParent {
 public:
  template <class F>
  static void Fields(F& f) {
    TextWithCaptionSpeedParent::Fields(f);
  }

  // Byte length of the first count code points of s (all of s when shorter).
  static size_t Utf8Prefix(const std::string& s, int count);
  static int CodePoints(const std::string& s);

 protected:
  void UpdateText(const std::string& caption, int displayCharacterCount) override;
  int CaptionLength(const std::string& caption) const override { return CodePoints(caption); }
};
