/*
 * Checks captions that appear character by character, both plain and with rich text tags. The
 * component tests begin a caption, step the world frame by frame and read the text shown so far.
 * The rich text tests call Reveal directly, which keeps the whole caption in the text and wraps
 * the part not yet shown in a transparent colour. Its output is compared as a string and then as
 * laid-out glyphs, to show that colours are right and nothing shifts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "game/toolkit/RichTextWithCaptionSpeed.h"
#include "game/toolkit/TextWithCaptionSpeed.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class CaptionTest : public ToolkitWorld {
 protected:
  // A step of 0.05 s matches the default time per character, so one frame reveals one character
  // and the frame counts below can be read as character counts.
  CaptionTest() : ToolkitWorld(0.05) {}
};

TEST_F(CaptionTest, RevealRunsOnTheRealClockWhileTimeStandsStill) {
  auto* t = GameObject::Create("Hint")->AddComponent<TextWithCaptionSpeed>();
  int ends = 0;
  t->onEndChangingCaption.AddListener([&] { ++ends; });
  // With the time scale at 0, a reveal that ran on scaled time would stay at its first character.
  Time::SetTimeScale(0.0f);
  t->BeginChangingCaption("abcdefghij");  // 10 characters at 0.05 s
  EXPECT_FLOAT_EQ(t->TimeUnitlDisplay(), 0.5f);
  std::vector<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    seen.push_back(t->text());
  }
  EXPECT_EQ(seen.front(), "a");
  EXPECT_EQ(seen[4], "abcde");
  EXPECT_EQ(seen.back(), "abcdefghij");
  EXPECT_FALSE(t->IsChangingCaption());
  EXPECT_EQ(ends, 1);
  // Further frames after the end must not raise the event again.
  Frames(5);
  EXPECT_EQ(ends, 1);
}

TEST_F(CaptionTest, CallbacksOfCaptionsBegunInARowAllRunOnceAtTheEnd) {
  auto* t = GameObject::Create("Hint")->AddComponent<TextWithCaptionSpeed>();
  int first = 0, second = 0;
  t->BeginChangingCaption("one", [&] { ++first; });
  Frames(1);
  t->BeginChangingCaption("second", [&] { ++second; });
  Frames(2);
  // Two of the six letters of "second" are shown. The callback of "one" has not run either,
  // although its caption was replaced: it waits for the new one to end.
  EXPECT_EQ(first + second, 0);
  Frames(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(t->text(), "second");
  // A later caption must not run the old callbacks again, so they have to be dropped once they
  // have run.
  t->BeginChangingCaption("x");
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(CaptionTest, EmptyCaptionEndsOnTheFirstFrameAndImmidiateEndShowsAll) {
  auto* t = GameObject::Create("Hint")->AddComponent<TextWithCaptionSpeed>();
  int ends = 0;
  t->BeginChangingCaption("", [&] { ++ends; });
  Frames(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(t->IsChangingCaption());

  t->BeginChangingCaption("long caption", 1.0f);
  Frames(1);
  // One frame of 0.05 s is too short to finish this caption, so the full text can only come from
  // this call.
  t->ImmidiateEnd();
  EXPECT_EQ(t->text(), "long caption");
  EXPECT_FALSE(t->IsChangingCaption());
}

TEST_F(CaptionTest, CharactersAreWholeCodePoints) {
  auto* t = GameObject::Create("Hint")->AddComponent<TextWithCaptionSpeed>();
  t->BeginChangingCaption("ねこが走る");  // five characters, three bytes each
  Frames(2);
  // Two characters are six bytes here. Counting bytes would cut the first one apart.
  EXPECT_EQ(t->text(), "ねこ");
  Frames(3);
  EXPECT_EQ(t->text(), "ねこが走る");
}

TEST(RichCaptionTest, HiddenPartIsTransparentAndTagsStayWhole) {
  // count is the number of visible characters already shown; want is the full text handed to the
  // layout, hidden part included.
  struct Case {
    const char* caption;
    int count;
    const char* want;
  };
  // In #ffffff00 the last two digits are the alpha, so the span is fully transparent. Take
  // "a<color=red>bc</color>d" at 2: a and b are shown, the transparent span opens before c, the
  // closing tag of the red span is held back, and both spans close after d.
  const Case cases[] = {
      {"abc", 1, "a<color=#ffffff00>bc</color>"},
      {"abc", 0, "<color=#ffffff00>abc</color>"},
      {"abc", 3, "abc<color=#ffffff00></color>"},
      // A tag never counts as characters nor is cut.
      {"<b>ab</b>c", 1, "<b>a<color=#ffffff00>b</b>c</color>"},
      {"<b>ab</b>c", 2, "<b>ab<color=#ffffff00></b>c</color>"},
      // A colour in the hidden part turns transparent too.
      {"a<color=red>bc</color>", 1, "a<color=#ffffff00><color=#ffffff00>bc</color></color>"},
      {"a<color=red>bc</color>", 2, "a<color=red>b<color=#ffffff00>c</color></color>"},
      // A span cut by the reveal closes after the transparent one, not inside it.
      {"a<color=red>bc</color>d", 2, "a<color=red>b<color=#ffffff00>cd</color></color>"},
      {"a<color=red>bc</color>d", 3, "a<color=red>bc<color=#ffffff00>d</color></color>"},
      {"a<color=red>bc</color>d", 4, "a<color=red>bc</color>d<color=#ffffff00></color>"},
      // Not one of the text's tags: shown as written, so its letters count.
      {"<x>", 2, "<x<color=#ffffff00>></color>"},
      {"é<b>è</b>", 1, "é<color=#ffffff00><b>è</b></color>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RichTextWithCaptionSpeed::Reveal(c.caption, c.count), c.want) << c.caption << " at " << c.count;
  EXPECT_EQ(RichTextWithCaptionSpeed::VisibleLength("<b>ab</b>c"), 3);
  EXPECT_EQ(RichTextWithCaptionSpeed::VisibleLength("<color=#ff0000>é</color>"), 1);
}

// Laid out as the text component draws it: at every step the revealed
// characters have the colours of the whole caption and the rest are fully
// transparent, whatever colour spans they sit in or follow.
TEST(RichCaptionTest, EveryStepDrawsTheRevealedCharactersInTheirColoursAndHidesTheRest) {
  std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font) << "DejaVu Sans is needed (fonts-dejavu-core)";
  TextSettings settings;
  settings.font = font.get();
  settings.fontSize = 20;
  // The box is wide enough that no caption wraps, so x positions can be compared directly.
  const Rect box(0, 0, 2000, 100);
  const char* captions[] = {
      "a<color=red>bc</color>d",
      "<color=blue>ab</color>cd<color=lime>e</color>f",
      "a<color=red>b<color=blue>cd</color>e</color>fg",
      "<b>a<color=red>bc</b>d</color>e",
      "<color=red>abc</color>",
      "x<size=30><color=#00ff00>yz</color></size>w",
  };
  for (const char* caption : captions) {
    const TextLayoutResult whole = LayoutText(caption, settings, box);
    const int n = RichTextWithCaptionSpeed::VisibleLength(caption);
    // One glyph per visible character, so a glyph's index is also its place in the caption. The
    // loop over count relies on this.
    ASSERT_EQ(static_cast<int>(whole.glyphs.size()), n) << caption;
    // Both ends are included: nothing shown at 0 and the whole caption at n.
    for (int count = 0; count <= n; ++count) {
      const std::string shown = RichTextWithCaptionSpeed::Reveal(caption, count);
      const TextLayoutResult step = LayoutText(shown, settings, box);
      // Must stop the test on a mismatch, because the loop below indexes both lists.
      ASSERT_EQ(step.glyphs.size(), whole.glyphs.size()) << shown;
      for (int g = 0; g < n; ++g) {
        const Color got = step.glyphs[g].color;
        if (g < count)
          EXPECT_EQ(got, whole.glyphs[g].color) << shown << ", character " << g << " is revealed";
        else
          EXPECT_EQ(got.a, 0.0f) << shown << ", character " << g << " is not revealed yet";
        // Hidden characters keep their room in the line, so the revealed ones don't shift as more
        // appear.
        EXPECT_EQ(step.glyphs[g].quad.x, whole.glyphs[g].quad.x) << shown << ": nothing moves";
      }
    }
  }
}

TEST_F(CaptionTest, RichCaptionTimesOnlyItsVisibleCharacters) {
  auto* t = GameObject::Create("Hint")->AddComponent<RichTextWithCaptionSpeed>();
  t->BeginChangingCaption("<b>abcd</b>");
  // Four letters at 0.05 s each; counting the tags too would give eleven characters and 0.55 s.
  EXPECT_FLOAT_EQ(t->TimeUnitlDisplay(), 0.2f);
  Frames(2);
  EXPECT_EQ(t->text(), "<b>ab<color=#ffffff00>cd</b></color>");
  Frames(2);
  // At the end the text is the caption itself, without the empty transparent span that Reveal
  // leaves at full count.
  EXPECT_EQ(t->text(), "<b>abcd</b>");
}
}  // namespace
