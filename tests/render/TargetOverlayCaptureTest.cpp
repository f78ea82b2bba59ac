/*
 * Checks the pixels, event lists and callbacks that result when cameras draw into textures, OnGUI
 * code draws on top of the scene, a frame is saved as PNG, or the render resolution, safe area and
 * canvas hooks change. Most tests build a scene, call Frame() and inspect the image it returns;
 * requests made beforehand, such as a screenshot or a scripted tap, take effect during that call.
 * Two small behaviours supply overlay drawing, and one of them also logs the events it was called
 * for. Image rows count from the bottom, while GUI rectangles count from the top.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/render/GUI.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "tests/render/RenderFixture.h"

namespace {

// Covers the screen in the overlay pass, as a fade cover does.
class Cover : public Behaviour {
 public:
  Color tint = Color::white();
  // Grows by one entry per OnGUI call and is emptied only by a test, so clear it between frames to
  // compare one frame at a time.
  std::vector<EventType> seen;
  void OnGUI() override {
    seen.push_back(Event::current()->type());
    GUI::SetColor(tint);
    // The size is read on every call, so the cover still fits if the render resolution changes.
    GUI::DrawTexture(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                     Texture2D::whiteTexture());
  }
};

// Draws a texture over the top-left quarter (GUI rectangles start at the top).
class Corner : public Behaviour {
 public:
  void OnGUI() override {
    GUI::SetColor(Color::green());
    GUI::DrawTexture(Rect(0, 0, Screen::width() / 2.0f, Screen::height() / 2.0f), Texture2D::whiteTexture());
  }
};
}  // namespace

TEST_F(RenderTest, CameraRendersIntoATargetThatReadsBack) {
  Camera* cam = MakeCamera(5, Color::green());
  cam->targetTexture = std::make_shared<RenderTexture>(40, 40, 16);
  Camera* screen = MakeCamera(5, Color::blue());
  screen->gameObject()->SetTag("Untagged");
  MakeSprite(Color::red(), {0, 0, 0});
  FrameImage img = Frame();
  // The screen camera still draws the screen.
  EXPECT_TRUE(Near(img.at(5, 5), kBlue));
  std::vector<Color32> px = cam->targetTexture->ReadPixels();
  ASSERT_EQ(px.size(), 40u * 40u);
  // Pixels are stored row by row: at(20, 20) reads px[20 * 40 + 20], which is px[820].
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 40 + x]; };
  EXPECT_TRUE(Near(at(20, 20), kRed));
  EXPECT_TRUE(Near(at(1, 1), kGreen));
  // 40 px over 10 units: the unit sprite is 4 px wide.
  int run = 0;
  // Adds up red over the whole row, so a stray red pixel away from the sprite fails the test as
  // well as a wrong width.
  for (int x = 0; x < 40; ++x) run += Near(at(x, 20), kRed) ? 1 : 0;
  EXPECT_EQ(run, 4);
}

TEST_F(RenderTest, TargetTextureIsSampledBySprites) {
  Camera* cam = MakeCamera(5, Color::green());
  cam->targetTexture = std::make_shared<RenderTexture>(16, 16);
  // The sprite below is on layer 0, which bit 3 leaves out, so it is not drawn into the very
  // texture it samples.
  cam->cullingMask = 1 << 3;  // sees nothing: just its clear colour
  Camera* screen = MakeCamera(5, Color::blue());
  screen->cullingMask = 1;
  auto* r = MakeSprite(Color::white(), {0, 0, 0});
  // 16 pixels at 16 per unit make a one-unit sprite, 20 screen pixels wide, and the white tint
  // leaves the sampled green unchanged.
  r->sprite = Sprite::Create(cam->targetTexture, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16);
  EXPECT_TRUE(Near(Frame().at(100, 100), kGreen));
}

TEST_F(RenderTest, ManualCameraRenderFillsItsTarget) {
  Camera* cam = MakeCamera(5, Color::red());
  cam->SetEnabled(false);  // not drawn by the frame, only when asked
  cam->targetTexture = std::make_shared<RenderTexture>(8, 8);
  // No frame is run in this test, so the red can only come from this call.
  cam->Render();
  auto px = cam->targetTexture->ReadPixels();
  ASSERT_FALSE(px.empty());
  EXPECT_TRUE(Near(px[0], kRed));
}

TEST_F(RenderTest, OverlayDrawsOverEverythingWithItsTint) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color::red(), {0, 0, 0});
  auto* cover = GameObject::Create("Fade")->AddComponent<Cover>();
  cover->tint = Color(0, 1, 0, 1);
  FrameImage img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), kGreen));
  EXPECT_TRUE(Near(img.at(5, 5), kGreen));
  // Half-transparent black halves what lies beneath: red 255 becomes about 128 at the centre, and
  // so does the blue beside the sprite.
  cover->tint = Color(0, 0, 0, 0.5f);
  img = Frame();
  EXPECT_TRUE(Near(img.at(100, 100), Color32(128, 0, 0)));
  EXPECT_TRUE(Near(img.at(5, 5), Color32(0, 0, 128)));
}

TEST_F(RenderTest, OverlayRectanglesHaveTheirOriginAtTheTop) {
  MakeCamera(5, Color::blue());
  GameObject::Create("Corner")->AddComponent<Corner>();
  FrameImage img = Frame();
  // The rectangle covers the top 100 rows, which are image rows 100 to 199, so row 190 is inside
  // and row 10 is not.
  EXPECT_TRUE(Near(img.at(10, 190), kGreen));  // top left
  EXPECT_TRUE(Near(img.at(10, 10), kBlue));    // bottom left
  EXPECT_TRUE(Near(img.at(190, 190), kBlue));
}

TEST_F(RenderTest, OverlayRunsForLayoutRepaintAndEachInputEvent) {
  // The leading 2 in each script line is the frame it acts on, so the first frame shows the list
  // without input. Input events come before Layout and Repaint, in script order.
  auto& input = engine_->AddSystem<InputSystem>(std::make_unique<ScriptInputSource>("2 tap 10 10\n2 key Escape\n"));
  (void)input;
  MakeCamera(5, Color::blue());
  auto* cover = GameObject::Create("Fade")->AddComponent<Cover>();
  Frame();
  EXPECT_EQ(cover->seen, (std::vector<EventType>{EventType::Layout, EventType::Repaint}));
  cover->seen.clear();
  Frame();  // frame 2: press and key down
  EXPECT_EQ(cover->seen, (std::vector<EventType>{EventType::MouseDown, EventType::KeyDown, EventType::Layout,
                                                 EventType::Repaint}));
  cover->seen.clear();
  Frame();  // frame 3: release and key up
  EXPECT_EQ(cover->seen,
            (std::vector<EventType>{EventType::MouseUp, EventType::KeyUp, EventType::Layout, EventType::Repaint}));
}

TEST_F(RenderTest, DrawTextureOutsideTheOverlayIsAnError) {
  GUI::DrawTexture(Rect(0, 0, 1, 1), Texture2D::whiteTexture());
  EXPECT_TRUE(Log::Contains("GUI.DrawTexture called outside OnGUI"));
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsPng) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color::red(), {0, 0, 0});
  // The process id keeps test processes running side by side from sharing one file.
  const auto file = std::filesystem::temp_directory_path() / ("pathpaw_shot_" + std::to_string(::getpid()) + ".png");
  // A file left by an earlier run would let the existence check below pass without anything being
  // written.
  std::filesystem::remove(file);
  std::vector<bool> written;
  // The callback holds a reference to the list, which must outlive the frame that calls it. A list
  // rather than a flag also shows that it is called exactly once.
  ScreenCapture::CaptureScreenshot(file, [&](bool ok) { written.push_back(ok); });
  EXPECT_TRUE(written.empty()) << "told once the frame is drawn";
  FrameImage img = Frame();
  EXPECT_EQ(written, std::vector<bool>{true});
  ASSERT_TRUE(std::filesystem::exists(file));
  auto png = Texture2D::FromFile(file);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width(), 200);
  ASSERT_EQ(png->height(), 200);
  // PNG is lossless, so pixels are compared exactly instead of with Near. The sprite fills rows 90
  // to 109, which makes row 111 background just above it.
  for (auto [x, y] : {std::pair{100, 100}, {5, 5}, {100, 111}, {199, 0}})
    EXPECT_EQ(png->GetPixel32(x, y), img.at(x, y)) << x << "," << y;
  EXPECT_TRUE(Near(png->GetPixel32(100, 100), kRed));
  // The file holds PNG bytes alone.
  std::ifstream in(file, std::ios::binary);
  char sig[8];
  in.read(sig, 8);
  // A PNG file begins with one non-text byte, followed by these three letters.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::filesystem::remove(file);
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceIsReportedNotFatal) {
  MakeCamera(5, Color::blue());
  std::vector<bool> written;
  // Ordinary directories cannot be created under /proc, so this fails even for a privileged user.
  ScreenCapture::CaptureScreenshot("/proc/pathpaw/none/shot.png", [&](bool ok) { written.push_back(ok); });
  Frame();
  EXPECT_TRUE(Log::Contains("cannot write /proc/pathpaw/none/shot.png"));
  EXPECT_EQ(written, std::vector<bool>{false}) << "the caller hears of the failure";
}

TEST_F(RenderTest, SetResolutionRendersSmallerAndStretches) {
  MakeCamera(5, Color::blue());
  MakeSprite(Color::red(), {0, 0, 0});
  // 100 pixels over 10 units give 10 per unit. The new width is reported at once, before a frame
  // runs, while currentResolution keeps the window's 200.
  Screen::SetResolution(100, 100, false);
  EXPECT_EQ(Screen::width(), 100);
  FrameImage img = Frame();
  ASSERT_EQ(img.width, 100);
  EXPECT_EQ(RunLength(img, 50, 50, kRed, false), 10);
  EXPECT_EQ(Screen::currentResolution().width, 200);
  // Asking for the window's size ends the scaling.
  Screen::SetResolution(200, 200, false);
  img = Frame();
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(RunLength(img, 100, 100, kRed, false), 20);
}

TEST_F(RenderTest, SafeAreaIsTheScreenLessTheInsets) {
  Frame();
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 200, 200));
  Screen::SetSafeAreaInsets(10, 0, 30, 20);
  // The insets are left, right, top, bottom: width 200 - 10 - 0 = 190, height 200 - 30 - 20 = 150,
  // and y starts at the bottom inset.
  EXPECT_EQ(Screen::safeArea(), Rect(10, 20, 190, 150));
  Screen::SetResolution(100, 100, false);  // insets scale with the render resolution
  EXPECT_EQ(Screen::safeArea(), Rect(5, 10, 95, 75));
  // A square screen counts as portrait until an orientation is set.
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

// Canvas hooks run in their order; one removed by an earlier hook in the same
// pass does not run (its owner may be gone), and one added runs from the next.
TEST_F(RenderTest, CanvasHooksRemovedDuringThePassAreSkippedAndAddedOnesWait) {
  MakeCamera(5, Color::blue());
  std::vector<char> calls;
  int second = 0, added = 0;
  render_->AddCanvasHook(0, [&](Batch2D&) {
    calls.push_back('a');
    // Zero marks the swap as done, so the second frame does not add another hook. This relies on
    // hook ids being nonzero.
    if (second) {
      render_->RemoveCanvasHook(second);
      second = 0;
      // Order 2 comes after the running hook's 0, so order alone would not keep this one out of
      // the current pass.
      added = render_->AddCanvasHook(2, [&](Batch2D&) { calls.push_back('c'); });
    }
  });
  second = render_->AddCanvasHook(1, [&](Batch2D&) { calls.push_back('b'); });
  Frame();
  EXPECT_EQ(calls, (std::vector<char>{'a'}));
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
  render_->RemoveCanvasHook(added);
}
