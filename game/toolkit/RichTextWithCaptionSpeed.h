#pragma once
#include <string>

#include "game/toolkit/TextWithCaptionSpeedParent.h"

// A typewriter text that lays out its whole caption from the start and draws
// the characters not yet revealed fully transparent, so nothing moves while
// it is revealed. Rich-text tags are not characters: they are never cut, and
// colour tags in the hidden part turn transparent too.
class RichTextWithCaptionSpeed : public TextWithCaptionSpeedParent {
 public:
  template <class F>
  static void Fields(F& f) {
    TextWithCaptionSpeedParent::Fields(f);
  }

  // The caption with its first count visible characters revealed.
  static std::string Reveal(const std::string& caption, int count);
  // Characters outside tags.
  static int VisibleLength(const std::string& caption);

 protected:
  void UpdateText(const std::string& caption, int displayCharacterCount) override {
    SetText(Reveal(caption, displayCharacterCount));
  }
  int CaptionLength(const std::string& caption) const override { return VisibleLength(caption); }
};
