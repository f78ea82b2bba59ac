/*
 * Checks text from bytes to pixels: UTF-8 decoding, glyphs placed in font pages, line layout into
 * glyph quads, and the frames that labels draw. The layout tests call LayoutText directly on
 * settings they change between calls, while the drawing tests build a label, render with Frame()
 * and count pixels by colour. DamagedFonts and WriteFontFile feed broken font files both to the
 * font tests and to the label test at the end. The log and the default font paths outlive a single
 * test, so the font tests clear the log before the step whose reports they count, and those that
 * change the paths reset them at the end.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/WorldLabel.h"
#include "engine/render/Camera.h"
#include "tests/ui/UIFixture.h"

// A bad sequence gives one U+FFFD for each of its bytes, not one for the whole: the three bytes of
// the surrogate ED A0 80 give three.
TEST(TextLayoutTest, Utf8DecodingReplacesEveryMalformedByte) {
  struct Case {
    // Ends at the first NUL, so a case cannot contain a zero byte. A hex escape also swallows any
    // hex digits after it, so the next plain character must not be one, as with the '!' after
    // \xAC.
    const char* bytes;
    std::vector<uint32_t> want;
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xFF", {0xFFFD}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},           // cut short
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},           // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.want) << c.bytes;
}

// Glyphs go into small shared pages; one too large for a page gets a page of
// its own, and the glyphs after it still fill the shared one.
TEST(FontFaceTest, AGlyphLargerThanAPageGetsItsOwnPage) {
  auto font = Font::Default();
  ASSERT_TRUE(font) << "DejaVu Sans is needed (fonts-dejavu-core)";
  // Large enough that 'W' is wider than a page while '.' and ',' still fit the shared one.
  const std::shared_ptr<FontFace> face = font->Face(400, false);
  ASSERT_NE(face, nullptr);
  // The order matters: the dot opens the shared page, 'W' comes between, and the comma then shows
  // that the shared page was not abandoned.
  const Glyph dot = face->GetGlyph('.');
  const Glyph big = face->GetGlyph('W');
  const Glyph comma = face->GetGlyph(',');
  ASSERT_GE(dot.page, 0);
  ASSERT_GE(big.page, 0) << "drawn, not dropped";
  ASSERT_GE(comma.page, 0);
  EXPECT_GT(big.width, FontFace::PageSize);
  EXPECT_NE(big.page, dot.page);
  EXPECT_EQ(comma.page, dot.page) << "the shared page goes on filling";
  EXPECT_EQ(face->page(dot.page)->width(), FontFace::PageSize);
  const Texture2D* own = face->page(big.page);
  // The own page may be larger than its glyph, so the uv checks below scale by the page's real
  // size and not by the glyph's.
  EXPECT_GE(own->width(), static_cast<int>(big.width));
  // Its uv rectangle is the glyph's pixels in its own page.
  EXPECT_FLOAT_EQ(big.uv.width * static_cast<float>(own->width()), big.width);
  EXPECT_FLOAT_EQ(big.uv.height * static_cast<float>(own->height()), big.height);
  EXPECT_FLOAT_EQ(dot.uv.width * static_cast<float>(FontFace::PageSize), dot.width);
}

// Lays text out without a canvas or a rendered frame. A failed ASSERT in SetUp keeps the test body
// from running, so the tests can use the font without checking it.
class TextLayoutFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    ASSERT_TRUE(font_) << "DejaVu Sans is needed (fonts-dejavu-core)";
    // A raw pointer; font_ holds the font for as long as the settings point to it.
    settings_.font = font_.get();
    settings_.fontSize = 20;
  }
  // Reads settings_ at the time of the call, so a test changes a setting and lays the same text
  // out again to compare.
  TextLayoutResult Lay(const std::string& text, Rect rect) { return LayoutText(text, settings_, rect); }
  std::shared_ptr<Font> font_;
  TextSettings settings_;
};

TEST_F(TextLayoutFontTest, WordsWrapAtTheWidthAndOverflowWhenAsked) {
  // Measured in a rectangle too wide to wrap. With 2 units to spare it then holds "one two" but
  // not "three", hence two lines.
  const float oneLine = Lay("one two", {0, 0, 1000, 100}).width;
  const TextLayoutResult wrapped = Lay("one two three", {0, 0, oneLine + 2, 200});
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, oneLine + 2);
  EXPECT_TRUE(wrapped.fits);
  settings_.horizontalOverflow = HorizontalWrapMode::Overflow;
  const TextLayoutResult over = Lay("one two three", {0, 0, oneLine + 2, 200});
  // Nothing wraps now, so the single line sticks out of the rectangle and fits turns false, though
  // no glyph has to be lost for that.
  EXPECT_EQ(over.lineCount, 1);
  EXPECT_GT(over.width, oneLine + 2);
  EXPECT_FALSE(over.fits);
  // A word longer than the line breaks between letters.
  settings_.horizontalOverflow = HorizontalWrapMode::Wrap;
  EXPECT_GE(Lay("incomprehensibilities", {0, 0, 60, 400}).lineCount, 3);
  // The empty line between the two newlines counts: a, b, nothing, c.
  EXPECT_EQ(Lay("a\nb\n\nc", {0, 0, 500, 500}).lineCount, 4);
}

TEST_F(TextLayoutFontTest, TruncateDropsLinesThatDoNotFitWhole) {
  // The height of a one-line layout serves as the line height, so the test does not depend on the
  // font's metrics.
  const float lineHeight = Lay("x", {0, 0, 100, 100}).height;
  EXPECT_GT(lineHeight, 20);
  const TextLayoutResult two = Lay("a\nb\nc", {0, 0, 100, lineHeight * 2 + 1});
  // lineCount still tells how many lines the text has, while glyphs holds only those kept: three
  // lines, but room for two and one unit more.
  EXPECT_EQ(two.lineCount, 3);
  EXPECT_EQ(two.glyphs.size(), 2u);
  EXPECT_FALSE(two.fits);
  settings_.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(Lay("a\nb\nc", {0, 0, 100, lineHeight * 2 + 1}).glyphs.size(), 3u);
}

TEST_F(TextLayoutFontTest, AlignmentPlacesLinesInTheRectangle) {
  const Rect box{0, 0, 300, 100};
  // The union of all glyph quads. It starts from the first glyph, so the layout must have at least
  // one.
  auto bounds = [](const TextLayoutResult& r) {
    Rect b = r.glyphs.front().quad;
    for (const auto& g : r.glyphs) {
      const float x0 = std::min(b.xMin(), g.quad.xMin()), y0 = std::min(b.yMin(), g.quad.yMin());
      const float x1 = std::max(b.xMax(), g.quad.xMax()), y1 = std::max(b.yMax(), g.quad.yMax());
      b = {x0, y0, x1 - x0, y1 - y0};
    }
    return b;
  };
  settings_.alignment = TextAnchor::UpperLeft;
  const Rect ul = bounds(Lay("Wide", box));
  settings_.alignment = TextAnchor::MiddleCenter;
  const Rect mc = bounds(Lay("Wide", box));
  settings_.alignment = TextAnchor::LowerRight;
  const Rect lr = bounds(Lay("Wide", box));
  // The y axis points up, so upper text has its top near 100 and lower text its bottom near 0.
  EXPECT_LT(ul.xMin(), 3);
  EXPECT_GT(ul.yMax(), 80);
  EXPECT_NEAR(mc.center().x, 150, 3);
  EXPECT_NEAR(mc.center().y, 50, 6);
  EXPECT_GT(lr.xMax(), 296);
  EXPECT_LT(lr.yMin(), 20);
}

TEST_F(TextLayoutFontTest, RichTextTagsStyleTheTextAndUnknownTagsShowAsWritten) {
  // The last two hex digits are alpha: 80 is 128 of 255. The tags themselves produce no glyphs,
  // which leaves a, b and c.
  const TextLayoutResult r = Lay("<color=#ff000080>ab</color>c", {0, 0, 500, 100});
  ASSERT_EQ(r.glyphs.size(), 3u);
  EXPECT_TRUE(r.glyphs[0].tinted);
  EXPECT_EQ(r.glyphs[1].color, Color::FromBytes(255, 0, 0, 128));
  EXPECT_FALSE(r.glyphs[2].tinted);
  // Five characters of the tag and the x make 6. In the next case the 12 characters of
  // "<color=nope>" and the x make 13, with nothing for the closing tag.
  EXPECT_EQ(Lay("<foo>x", {0, 0, 500, 100}).glyphs.size(), 6u);
  // A colour it does not know leaves its tag as written; the closing tag still goes.
  EXPECT_EQ(Lay("<color=nope>x</color>", {0, 0, 500, 100}).glyphs.size(), 13u);
  settings_.richText = false;
  // With rich text off every character is a glyph: 3 + 1 + 4.
  EXPECT_EQ(Lay("<b>x</b>", {0, 0, 500, 100}).glyphs.size(), 8u);
  settings_.richText = true;
  // Bigger text under <size>, and a transparent colour keeps the layout.
  const float small = Lay("M", {0, 0, 500, 200}).glyphs[0].quad.height;
  // Twice the base size of 20, so the quad is about twice as high; the tolerance leaves room for
  // glyphs being whole pixels.
  const float big = Lay("<size=40>M</size>", {0, 0, 500, 200}).glyphs[0].quad.height;
  EXPECT_NEAR(big / small, 2.0f, 0.25f);
  const auto plain = Lay("abc", {0, 0, 500, 100});
  const auto hidden = Lay("a<color=#ffffff00>bc</color>", {0, 0, 500, 100});
  ASSERT_EQ(hidden.glyphs.size(), plain.glyphs.size());
  // Compared exactly: text revealed by changing its colour must not shift.
  for (size_t i = 0; i < plain.glyphs.size(); ++i) EXPECT_EQ(hidden.glyphs[i].quad, plain.glyphs[i].quad);
}

namespace {
// Ink of dark text on a light ground.
struct Ink {
  // count takes in the grey edge pixels as well; solid is the part of them that is nearly black.
  int count = 0, solid = 0;
  // The bounds start inside out, so the first ink pixel sets all four. They are inclusive, and x1
  // stays -1 when there is no ink.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
// Only the red channel is read, which is enough for black text on white. The area's upper edges
// are excluded, and it must lie within the frame.
Ink InkOf(const FrameImage& f, Rect area) {
  Ink ink;
  for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
    for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
      const Color32 p = f.at(x, y);
      if (p.r > 160) continue;
      ++ink.count;
      if (p.r < 40) ++ink.solid;
      ink.x0 = std::min(ink.x0, x);
      ink.y0 = std::min(ink.y0, y);
      ink.x1 = std::max(ink.x1, x);
      ink.y1 = std::max(ink.y1, y);
    }
  return ink;
}
}  // namespace

TEST_F(UITest, TextRendersLegiblyInsideItsRectangle) {
  Open(400, 200);
  Canvas* canvas = MakeCanvas({400, 200});
  MakeImage(canvas->transform(), "Paper", {0, 0}, {400, 200});
  GameObject* go = CreateUIObject("Label", canvas->transform());
  Place(go, {0, 0}, {360, 120});
  auto* text = go->AddComponent<Text>();
  text->SetText("Hello, World");
  text->SetFontSize(40);
  text->SetColor(Color::black());
  text->SetAlignment(TextAnchor::MiddleCenter);
  FrameImage f = Frame();
  // The picture is written by the frame run after the request, not by the request itself.
  render_->RequestScreenshot(std::filesystem::current_path() / "ui-text.png");
  engine_->RunFrame();

  const Ink all = InkOf(f, {0, 0, 400, 200});
  // The label's 360 x 120 rectangle centred on the 400 x 200 screen. Equal counts for it and the
  // whole screen mean that no ink lies outside.
  const Ink inside = InkOf(f, {20, 40, 360, 120});
  EXPECT_GT(all.count, 1500);
  EXPECT_EQ(all.count, inside.count);
  // Sharp stems: many fully dark pixels, not a grey smear.
  EXPECT_GT(inside.solid, all.count / 3);
  // Centred; letters about the size asked for (caps ~0.73 of the size, descender of the comma).
  EXPECT_NEAR((inside.x0 + inside.x1) / 2.0f, 200, 4);
  // Capitals give about 0.73 x 40 = 29 pixels, and the comma's tail below the baseline the rest.
  EXPECT_NEAR(inside.y1 - inside.y0, 36, 6);
  EXPECT_GT(inside.x1 - inside.x0, 200);

  // Narrow and wide letters give narrow and wide ink.
  text->SetText("l");
  const Ink narrow = InkOf(Frame(), {0, 0, 400, 200});
  text->SetText("W");
  const Ink wide = InkOf(Frame(), {0, 0, 400, 200});
  EXPECT_LT(narrow.x1 - narrow.x0, 8);
  EXPECT_GT(wide.x1 - wide.x0, 30);
}

TEST_F(UITest, OutlineAndShadowDrawAroundTheText) {
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->transform(), "Paper", {0, 0}, {200, 200});
  GameObject* go = CreateUIObject("Label", canvas->transform());
  Place(go, {0, 0}, {200, 100});
  auto* text = go->AddComponent<Text>();
  text->SetText("IIII");
  text->SetFontSize(40);
  text->SetColor(Color::black());
  text->SetAlignment(TextAnchor::MiddleCenter);
  auto count = [](const FrameImage& f, auto pred) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += pred(f.at(x, y));
    return n;
  };
  // White paper fails on green and black letters fail on red, so only the effect's colour is
  // counted.
  auto reddish = [](Color32 p) { return p.r > 200 && p.g < 80; };
  EXPECT_EQ(count(Frame(), reddish), 0);
  auto* outline = go->AddComponent<Outline>();
  outline->SetEffectColor(Color::red());
  outline->SetEffectDistance({2, 2});
  const int rim = count(Frame(), reddish);
  EXPECT_GT(rim, 150);
  // Turned off so that the red counted next is the shadow's alone.
  outline->SetEnabled(false);
  auto* shadow = go->AddComponent<Shadow>();
  shadow->SetEffectColor(Color::red());
  shadow->SetEffectDistance({3, -3});
  const int cast = count(Frame(), reddish);
  EXPECT_GT(cast, 50);
  // The shadow falls to one side, down and to the right, and so shows less red than a rim on all
  // sides.
  EXPECT_LT(cast, rim);
}

TEST_F(UITest, BestFitPicksTheLargestSizeThatFits) {
  Canvas* canvas = MakeCanvas();
  GameObject* go = CreateUIObject("Label", canvas->transform());
  Place(go, {0, 0}, {120, 40});
  auto* text = go->AddComponent<Text>();
  text->SetText("Stage 1234");
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(6);
  text->SetResizeTextMaxSize(60);
  // The chosen size is known only once a frame has laid the text out.
  engine_->RunFrame();
  const int size = text->cachedFontSize();
  EXPECT_GT(size, 10);
  EXPECT_LT(size, 30);
  EXPECT_EQ(text->lineCount(), 1);
  TextSettings s;
  s.font = text->activeFont();
  s.fontSize = size + 1;
  // Shows that the size is the largest: one step more no longer fits the same 120 x 40 box.
  EXPECT_FALSE(LayoutText("Stage 1234", s, {0, 0, 120, 40}).fits);
}

TEST(FontTest, DefaultFontIsFoundAndAMissingFileIsReportedOnceAndReplacedByIt) {
  EXPECT_FALSE(Font::FindDefaultFile(false).empty());
  Font missing("/nonexistent/font.ttf");
  // Cleared after the font is constructed, so the single report counted below comes from asking
  // for faces, and the second size adds none.
  Log::Clear();
  // The very same face object as the default font's, not merely an equal one.
  EXPECT_EQ(missing.Face(12, false), Font::Default()->Face(12, false));
  EXPECT_EQ(missing.Face(14, false), Font::Default()->Face(14, false));
  EXPECT_EQ(Log::Count("Font: cannot open '/nonexistent/font.ttf': Couldn't open /nonexistent/font.ttf; "
                       "using the default font"),
            1u);
}

namespace {
// Damaged copies of the default font: no font at all, the start of a real
// one (opens, then fails to draw), and bytes that are no font.
struct DamagedFont {
  // Becomes part of the file name, so the names must differ from each other.
  const char* name;
  std::string bytes;
};
// The order counts: the test of the default font setting takes the truncated font by its index, 1.
std::vector<DamagedFont> DamagedFonts() {
  std::ifstream in(Font::FindDefaultFile(false), std::ios::binary);
  const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string noise(20000, '\0');
  // A fixed formula and not random numbers, so a failure repeats: the bytes begin 13, 151.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
  return {{"empty", ""}, {"truncated", real.substr(0, 2048)}, {"noise", noise}, {"header-only", real.substr(0, 12) + noise}};
}
std::filesystem::path WriteFontFile(const DamagedFont& d) {
  const auto file = std::filesystem::temp_directory_path() / (std::string("pathpaw-damaged-") + d.name + ".ttf");
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // the path is returned. The caller removes the file.
  std::ofstream(file, std::ios::binary) << d.bytes;
  return file;
}
}  // namespace

TEST(FontTest, ADamagedFontFileIsReportedOnceAndTheDefaultFontDrawsInstead) {
  // Fetched before the log is cleared and held through the loop, so all the comparisons are
  // against one live face.
  const std::shared_ptr<FontFace> fallback = Font::Default()->Face(24, false);
  ASSERT_NE(fallback, nullptr);
  for (const DamagedFont& d : DamagedFonts()) {
    const auto file = WriteFontFile(d);
    Font damaged(file);
    Log::Clear();
    const std::shared_ptr<FontFace> face = damaged.Face(24, false);
    EXPECT_EQ(face, fallback) << d.name;
    ASSERT_NE(face, nullptr) << d.name;
    EXPECT_GE(face->GetGlyph('H').page, 0) << d.name;
    // A second size and style also falls back, yet must not add a second error to the count below.
    EXPECT_EQ(damaged.Face(30, true), Font::Default()->Face(30, true)) << d.name;
    size_t errors = 0;
    for (const LogEntry& e : Log::Recent())
      if (e.level == LogLevel::Error) {
        ++errors;
        EXPECT_NE(e.text.find(file.string()), std::string::npos) << e.text;
        EXPECT_NE(e.text.find("using the default font"), std::string::npos) << e.text;
      }
    EXPECT_EQ(errors, 1u) << d.name;
    std::filesystem::remove(file);
  }
}

TEST(FontTest, ADamagedDefaultFontSettingFallsBackToTheNextCandidate) {
  // The truncated font under another name. It opens but cannot draw, so opening a candidate is not
  // enough to accept it.
  const DamagedFont d{"setting", DamagedFonts()[1].bytes};
  const auto file = WriteFontFile(d);
  Font::SetDefaultPaths(file);
  Log::Clear();
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font);
  EXPECT_NE(font->path(), file);
  const std::shared_ptr<FontFace> face = font->Face(24, false);
  ASSERT_NE(face, nullptr);
  EXPECT_GE(face->GetGlyph('H').page, 0);
  size_t reports = 0;
  for (const LogEntry& e : Log::Recent())
    reports += e.text.find("Font: cannot use '" + file.string() + "' as the default font") == 0;
  EXPECT_EQ(reports, 1u);
  // Later tests in the same process use Font::Default() too, so the setting is taken back before
  // its file goes.
  Font::SetDefaultPaths({});
  std::filesystem::remove(file);
}

TEST(FontTest, AFontSettingThatNamesNoFileIsSaidAndPassedOver) {
  const char* old = std::getenv("PATHPAW_FONT");
  // Copied, because setenv may invalidate the string getenv returned. Afterwards old serves only
  // to tell a variable that was unset from one that was empty.
  const std::string before = old ? old : "";
  setenv("PATHPAW_FONT", "/nonexistent/pathpaw/font.ttf", 1);
  // Reset after the variable changes and before the log is cleared, so the warning looked for is
  // the one Default() causes.
  Font::SetDefaultPaths({});
  Log::Clear();
  EXPECT_TRUE(Font::Default()) << "the next candidate is used";
  bool said = false;
  for (const LogEntry& e : Log::Recent())
    said |= e.level == LogLevel::Warning &&
            e.text == "PATHPAW_FONT names '/nonexistent/pathpaw/font.ttf', which is not a file; it is not used";
  EXPECT_TRUE(said);
  if (old)
    setenv("PATHPAW_FONT", before.c_str(), 1);
  else
    unsetenv("PATHPAW_FONT");
  Font::SetDefaultPaths({});
}

TEST_F(UITest, UiLabelDrawsItsOwnOutline) {
  Canvas* canvas = MakeCanvas();
  GameObject* go = CreateUIObject("Label", canvas->transform());
  Place(go, {0, 0}, {200, 100});
  auto* label = go->AddComponent<UiLabel>();
  label->SetText("OK");
  label->SetFontSize(40);
  label->SetColor(Color::white());
  label->SetAlignment(TextAnchor::MiddleCenter);
  auto count = [](const FrameImage& f, auto pred) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += pred(f.at(x, y));
    return n;
  };
  auto blue = [](Color32 p) { return p.b > 200 && p.r < 80; };
  auto white = [](Color32 p) { return p.r > 200 && p.b > 200; };
  // Counted before there is an outline, as the measure for the letters drawn with one.
  const int letters = count(Frame(), white);
  EXPECT_GT(letters, 200);
  EXPECT_EQ(count(Frame(), blue), 0);
  label->SetOutlineColor(Color::blue());
  label->SetOutlineWidth(2);
  const FrameImage f = Frame();
  EXPECT_GT(count(f, blue), 150);
  // The letters stay on top of their rim.
  EXPECT_NEAR(count(f, white), letters, letters / 10);
}

TEST_F(UITest, WorldLabelDrawsInWorldUnitsUnderTheCamera) {
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  // The view is 2 x 5 = 10 units high, and 200 / 10 = 20.
  camera->orthographicSize = 5;  // 20 pixels per unit on the 200-pixel screen
  camera->backgroundColor = Color::white();
  GameObject* go = GameObject::Create("Sign");
  go->transform()->SetPosition({2, 0, 0});  // 40 pixels right of the centre
  auto* label = go->AddComponent<WorldLabel>();
  label->SetText("H");
  label->SetFontSize(2);  // 40 pixels
  label->SetColor(Color::black());
  const FrameImage f = Frame();
  int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (f.at(x, y).r < 100) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  ASSERT_GE(x1, 0) << "nothing drawn";
  // The centre at 100 plus 2 units of 20 pixels.
  EXPECT_NEAR((x0 + x1) / 2.0f, 140, 3);
  EXPECT_NEAR((y0 + y1) / 2.0f, 100, 8);
  // 0.73 x 40 is about 29.
  EXPECT_NEAR(y1 - y0, 29, 4);  // the cap height of a 40-pixel font
}

// A label whose font file is damaged still shows its text, in the default font.
TEST_F(UITest, ALabelWithADamagedFontDrawsLikeTheDefaultFont) {
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->transform(), "Paper", {0, 0}, {200, 200});
  GameObject* go = CreateUIObject("Label", canvas->transform());
  Place(go, {0, 0}, {200, 100});
  auto* text = go->AddComponent<Text>();
  text->SetText("OK 42");
  text->SetFontSize(30);
  text->SetColor(Color::black());
  // Drawn with no font set, as the reference for the frames below.
  const FrameImage plain = Frame();
  const Ink want = InkOf(plain, {0, 0, 200, 200});
  // Makes sure the reference shows text; two blank frames would match as well.
  ASSERT_GT(want.count, 100);
  for (const DamagedFont& d : DamagedFonts()) {
    const auto file = WriteFontFile(d);
    text->SetFont(std::make_shared<Font>(file));
    const FrameImage got = Frame();
    ASSERT_EQ(got.pixels.size(), plain.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) differing += !(got.pixels[i] == plain.pixels[i]);
    // Not one pixel may differ, so the size, the placing and the glyphs all have to come from the
    // default font.
    EXPECT_EQ(differing, 0u) << d.name;
    std::filesystem::remove(file);
  }
}
