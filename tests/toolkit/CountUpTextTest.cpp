/*
 * Checks number labels that count towards a target frame by frame, and the composite format
 * strings that turn numbers into text. The count-up tests create a label on a game object, start a
 * count, advance the world a sixtieth of a second at a time and compare the text shown, in places
 * also the stored value and the end callback. A count starts either from the value the label kept
 * earlier or from an argument. The format cases call the formatter directly and need no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/toolkit/CompositeFormat.h"
#include "game/toolkit/TextWithCountUp.h"
#include "game/toolkit/TextWithCountUpFloat.h"
#include "game/toolkit/TextWithCountUpInfiniteFloat.h"
#include "game/toolkit/TextWithCountUpInt.h"
#include "game/toolkit/UiLabelWithCountUpInt.h"
#include "game/toolkit/WorldLabelWithCountUpInt.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class CountUpTest : public ToolkitWorld {
 protected:
  CountUpTest() : ToolkitWorld(1.0 / 60.0) {}
  // Every text shown until the count-up ends (or max frames).
  template <class T>
  std::vector<std::string> Watch(T* t, int frames) {
    // The text before the first frame is the first entry, and another is added only when the text
    // differs from the last one, so the size is one more than the number of changes. All the
    // frames are run, so callers pass more than the count needs: 0.5 s is 30 frames.
    std::vector<std::string> seen{t->text()};
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (t->text() != seen.back()) seen.push_back(t->text());
    }
    return seen;
  }
};

TEST_F(CountUpTest, IntCountNeverPassesItsTargetAndEndsOnItExactly) {
  auto* t = GameObject::Create("Count")->AddComponent<TextWithCountUpInt>();
  int done = 0;
  t->CountUpAnimation("{0}%", 100, 0.5f, [&] { ++done; });
  const auto seen = Watch(t, 60);
  ASSERT_GT(seen.size(), 5u);
  int last = -1;
  for (const auto& s : seen) {
    // stoi stops at the percent sign but throws on a text with no leading number, so the label
    // must already show one before the first frame.
    const int v = std::stoi(s);
    EXPECT_LE(v, 100);
    EXPECT_GE(v, last);  // rises monotonically
    last = v;
  }
  EXPECT_EQ(seen.back(), "100%");
  EXPECT_EQ(t->value, 100);
  EXPECT_EQ(done, 1);
}

TEST_F(CountUpTest, InactiveCountShowsTheTargetAndKeepsTheOldValue) {
  GameObject* go = GameObject::Create("Count");
  auto* t = go->AddComponent<UiLabelWithCountUpInt>();
  t->ChangeValue("{0}", 10);
  go->SetActive(false);
  int done = 0;
  // No frame runs before the checks: with the object inactive, the target text and the callback
  // have to come within this call.
  t->CountUpAnimation("{0}", 50, 1.0f, [&] { ++done; });
  EXPECT_EQ(t->text(), "50");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t->value, 10);
  go->SetActive(true);
  // After one frame a twelfth of the 0.2 s has passed. Had 50 been stored, this count would be
  // coming down to 20 and the upper bound below would fail.
  t->CountUpAnimation("{0}", 20, 0.2f);
  Frames(1);
  const int first = std::stoi(t->text());
  EXPECT_GE(first, 10);  // from the kept 10, not from 50
  EXPECT_LT(first, 20);
  Frames(30);
  EXPECT_EQ(t->text(), "20");
}

TEST_F(CountUpTest, ChangeValueStopsARunningCount) {
  auto* t = GameObject::Create("World")->AddComponent<WorldLabelWithCountUpInt>();
  t->CountUpAnimation("{0}", 1000, 1.0f);
  Frames(3);
  t->ChangeValue("{0:N0}", 1234);
  // The count had 57 of its 60 frames left, so if it were still running it would overwrite 1,234
  // within these frames.
  Frames(60);
  EXPECT_EQ(t->text(), "1,234");
  EXPECT_EQ(t->value, 1234);
}

TEST_F(CountUpTest, FloatAndStatelessFormsEndOnTheirTargets) {
  auto* f = GameObject::Create("Float")->AddComponent<TextWithCountUpFloat>();
  f->CountUpAnimation("{0:F2} s", 2.5f, 0.3f);
  Frames(30);
  EXPECT_EQ(f->text(), "2.50 s");
  EXPECT_EQ(f->value, 2.5f);

  auto* s = GameObject::Create("Stateless")->AddComponent<TextWithCountUp>();
  s->CountUpAnimation("{0}", 7, 3, 0.3f);
  Frames(1);
  EXPECT_GE(std::stoi(s->text()), 3);
  Frames(30);
  EXPECT_EQ(s->text(), "3");

  auto* big = GameObject::Create("Big")->AddComponent<TextWithCountUpInfiniteFloat>();
  big->ChangeValue("[{0}]", InfiniteFloat(5.0f));
  EXPECT_EQ(big->text(), "[" + InfiniteFloat(5.0f).ToString() + "]");
  big->isFloat = false;
  big->CountUpAnimation("{0}", InfiniteFloat(2.0f, 1), 0.2f);
  Frames(30);
  EXPECT_EQ(big->text(), InfiniteFloat::Lerp(InfiniteFloat(5.0f), InfiniteFloat(2.0f, 1), 1.0f).ToStringInt(1, 3));
}

// Above 2^24 a float no longer holds every int: the count must still end on
// its target and never pass it on the way.
TEST_F(CountUpTest, IntCountsEndOnTheExactTargetAboveTwoToTheTwentyFour) {
  // Near 123456789 floats are 8 apart, so the target would round to 123456792 and be passed by 3;
  // 16777217 would round down to 16777216 and never be reached. The last two spans, 4294967295 and
  // -4000000000, do not fit in an int, so a plain int subtraction would overflow.
  struct Case {
    int from, to;
  } cases[] = {{0, 123456789}, {0, 16777217}, {16777216, 16777217}, {-2147483647 - 1, 2147483647},
               {2000000001, -1999999999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    auto check = [&](const std::vector<std::string>& seen) {
      // A failed ASSERT leaves only the lambda, so the remaining labels are still checked. Two
      // texts are all that 16777216 to 16777217 can give.
      ASSERT_GE(seen.size(), 2u) << "it moved";
      int64_t last = c.from;
      for (const auto& text : seen) {
        // Read as 64 bits so that a number beyond the int range fails the bounds, where stoi would
        // throw.
        const int64_t v = std::stoll(text);
        if (c.to >= c.from) {
          EXPECT_LE(v, c.to);
          EXPECT_GE(v, last);
        } else {
          EXPECT_GE(v, c.to);
          EXPECT_LE(v, last);
        }
        last = v;
      }
      EXPECT_EQ(seen.back(), std::to_string(c.to));
    };
    auto* kept = GameObject::Create("Kept")->AddComponent<TextWithCountUpInt>();
    kept->ChangeValue("{0}", c.from);
    kept->CountUpAnimation("{0}", c.to, 0.5f);
    check(Watch(kept, 40));
    EXPECT_EQ(kept->value, c.to);
    auto* label = GameObject::Create("Label")->AddComponent<UiLabelWithCountUpInt>();
    label->ChangeValue("{0}", c.from);
    label->CountUpAnimation("{0}", c.to, 0.5f);
    check(Watch(label, 40));
    auto* stateless = GameObject::Create("Stateless")->AddComponent<TextWithCountUp>();
    // The start is passed as an argument here; the text is set to the same number so that a sample
    // taken before the first frame can be parsed.
    stateless->SetText(std::to_string(c.from));
    stateless->CountUpAnimation("{0}", c.from, c.to, 0.5f);
    check(Watch(stateless, 40));
  }
}

TEST(CompositeFormatTest, FormatsTheNumberItemsAndKeepsTheRest) {
  struct Case {
    const char* format;
    double value;
    bool integral;
    const char* want;
  };
  // 2.25 is exact in binary, so 2.3 shows the half going up and not to the even 2.2. D3 pads the
  // digits without counting the sign. Another index, an unknown specifier and an unclosed item
  // stay as written.
  const Case cases[] = {
      {"{0}", 42, true, "42"},
      {"{0}%", -7, true, "-7%"},
      {"{0:N0}", 1234567, true, "1,234,567"},
      {"{0:N2}", 1234.5, false, "1,234.50"},
      {"{0:F1}", 2.25, false, "2.3"},
      {"{0:D3}", 7, true, "007"},
      {"{0:D3}", -7, true, "-007"},
      {"{0:#,0}", 9876, true, "9,876"},
      {"{0}", 0.1, false, "0.1"},
      {"{{{0}}}", 5, true, "{5}"},
      {"{1} {0:Q} {0", 5, true, "{1} {0:Q} {0"},
      {"Lv.{0} / {0}", 3, true, "Lv.3 / 3"},
  };
  for (const auto& c : cases) {
    const std::string got = c.integral ? CompositeFormat::Format(c.format, static_cast<int64_t>(c.value))
                                       : CompositeFormat::Format(c.format, c.value);
    EXPECT_EQ(got, c.want) << c.format << " of " << c.value;
  }
}
}  // namespace
