#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/ui/UIFixture.h"

// How long a font keeps the faces (pixel sizes) that text is drawn with.
class TextFacesTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // A font of the test's own, so faces left by other tests do not count.
    font_ = std::make_shared<Font>(Font::FindDefaultFile(false));
    canvas_ = MakeCanvas();
    MakeImage(canvas_->transform(), "Paper", {0, 0}, {200, 200});
  }
  Text* MakeText(const std::string& name, Vector2 position, int size) {
    GameObject* go = CreateUIObject(name, canvas_->transform());
    Place(go, position, {200, 60});
    auto* text = go->AddComponent<Text>();
    text->SetFont(font_);
    text->SetText("Stage Clear");
    text->SetFontSize(size);
    text->SetColor(Color::black());
    text->SetAlignment(TextAnchor::MiddleCenter);
    return text;
  }
  // A scale tween like a title's pop: a new pixel size nearly every frame.
  // Returns how many different sizes were drawn.
  size_t Pop(Text* text, int frames) {
    std::set<int> sizes;
    for (int i = 0; i < frames; ++i) {
      const float s = 0.4f + 1.2f * static_cast<float>(i) / static_cast<float>(frames);
      text->transform()->SetLocalScale({s, s, 1});
      engine_->RunFrame();
      sizes.insert(static_cast<int>(std::lround(s * static_cast<float>(text->fontSize()))));
    }
    return sizes.size();
  }
  // Pixels that differ between two frames of the same size.
  static size_t Differing(const FrameImage& a, const FrameImage& b) {
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    size_t n = 0;
    for (size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i) n += !(a.pixels[i] == b.pixels[i]);
    return n;
  }
  std::shared_ptr<Font> font_;
  Canvas* canvas_ = nullptr;
};

TEST_F(TextFacesTest, TextAnimatedThroughManySizesEndsHoldingOnlyTheFacesItUsesAndAFewMore) {
  ASSERT_FALSE(Font::FindDefaultFile(false).empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
  Text* title = MakeText("Title", {0, 0}, 30);
  const size_t sizes = Pop(title, 40);
  ASSERT_GT(sizes, static_cast<size_t>(Font::KeptUnused) + 10) << "the pop must go through many sizes";
  // Another frame: the faces of the last frames are no longer in use.
  title->transform()->SetLocalScale({1, 1, 1});
  engine_->RunFrame();
  engine_->RunFrame();
  EXPECT_LE(font_->faceCount(), 1 + Font::KeptUnused + 1) << "after " << sizes << " sizes";
  EXPECT_GE(font_->faceCount(), 1);

  // Back at its first size the text draws as a text that never moved.
  const FrameImage popped = Frame();
  title->gameObject()->SetActive(false);
  MakeText("Still", {0, 0}, 30);
  const FrameImage still = Frame();
  EXPECT_EQ(Differing(popped, still), 0u);
}

TEST_F(TextFacesTest, ATextKeepsItsFaceWhileAnotherTextsFacesAreDropped) {
  ASSERT_FALSE(Font::FindDefaultFile(false).empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
  MakeText("Kept", {0, 50}, 20);
  engine_->RunFrame();
  // Watched, not held: only the kept text's layout holds it.
  const std::weak_ptr<FontFace> watched = font_->Face(20, false);
  ASSERT_NE(watched.lock()->page(0), nullptr) << "the kept text drew from it";
  const FrameImage before = Frame();

  Text* other = MakeText("Other", {0, -50}, 30);
  const size_t sizes = Pop(other, 40);
  ASSERT_GT(sizes, static_cast<size_t>(Font::KeptUnused) + 10);
  EXPECT_LT(font_->faceCount(), static_cast<int>(sizes)) << "the other text's faces were let go";

  // Never closed (a face reopened at the same address would not revive the watch).
  EXPECT_FALSE(watched.expired());
  EXPECT_EQ(font_->Face(20, false), watched.lock());
  // And the kept text draws as before.
  other->gameObject()->SetActive(false);
  const FrameImage after = Frame();
  EXPECT_EQ(Differing(before, after), 0u);
}

// With no engine running (no frame whose draws could be queued), a face
// nobody holds is closed once more than the few kept are idle.
TEST(FontFacesTest, FacesLetGoAreClosedOnlyBeyondTheFewKept) {
  ASSERT_FALSE(Font::FindDefaultFile(false).empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
  Font font(Font::FindDefaultFile(false));
  const std::shared_ptr<FontFace> held = font.Face(10, false);
  std::set<uint64_t> pages;
  for (int size = 11; size < 11 + 3 * Font::KeptUnused; ++size) {
    const std::shared_ptr<FontFace> face = font.Face(size, false);
    ASSERT_NE(face, nullptr);
    ASSERT_GE(face->GetGlyph('A').page, 0);
    pages.insert(face->page(0)->uid());
  }
  // A closed face's page goes to a later face (keeping its atlas place).
  EXPECT_LE(pages.size(), static_cast<size_t>(2 + Font::KeptUnused)) << "of " << 3 * Font::KeptUnused << " faces";
  // The held one, the newest and the few before it.
  EXPECT_EQ(font.faceCount(), 2 + Font::KeptUnused);
  EXPECT_EQ(font.Face(10, false), held);
  const int newest = 10 + 3 * Font::KeptUnused;
  const FontFace* recent = font.Face(newest, false).get();
  EXPECT_EQ(font.faceCount(), 2 + Font::KeptUnused) << "a kept face is found, not reopened";
  EXPECT_EQ(font.Face(newest, false).get(), recent);
}
