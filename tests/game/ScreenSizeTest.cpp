// The portrait game on other screens: tall with a notch, and a landscape
// window. Every button shown is hit by a tap where it is drawn.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/DialogManager.h"
#include "tests/game/GameFixture.h"

namespace {
struct Size {
  int width, height;
  float safeTop, safeBottom;  // insets in pixels
  const char* name;
};

class ScreenSizeTest : public GameFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void LaunchAt(const Size& s) {
    host.reset();
    ForgetProcessState();
    GameHostOptions o;
    o.headless = true;
    o.width = s.width;
    o.height = s.height;
    host = std::make_unique<GameHost>(o);
    Screen::SetSafeAreaInsets(0, 0, s.safeTop, s.safeBottom);
    auto src = std::make_unique<QueuedInputSource>();
    input = src.get();
    host->engine().GetSystem<InputSystem>()->SetSource(std::move(src));
    host->Boot();
    ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title; }, 10));
  }
  ~ScreenSizeTest() override { Screen::Reset(); }

  FrameImage Capture() {
    auto* r = host->engine().GetSystem<RenderSystem>();
    r->RequestFrameCapture();
    host->RunFrame();
    return r->capturedFrame();
  }
  // With PATHPAW_SHOTS set, the frame also goes to that folder.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("PATHPAW_SHOTS");
    if (!dir) return;
    host->RequestScreenshot(std::filesystem::path(dir) / (name + ".png"));
    host->RunFrame();
  }

  // The box of pixels drawn in a colour no other element uses.
  static Rect FindDrawn(const FrameImage& f, Color32 c) {
    int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const Color32 p = f.at(x, y);
        if (p.r == c.r && p.g == c.g && p.b == c.b) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
      }
    if (x1 < 0) return Rect();
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1));
  }

  static Button* FindButton(const std::string& name) {
    for (Button* b : FindObjectsOfType<Button>(true))
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }

  static Transform* FindObject(const std::string& name) {
    Transform* found = nullptr;
    Engine::Current().ForEachObject(
        [&](GameObject* go) {
          if (!found && go->name() == name) found = go->transform();
        },
        true);
    return found;
  }

  // Paints the button a marker colour, finds it on screen, taps its middle
  // and expects exactly its click. Returns where it was drawn.
  Rect TapWhereDrawn(Button* button) {
    auto* image = button->GetComponent<Image>();
    const Color keep = image->color();
    image->SetColor(Color::FromBytes(1, 254, 3));
    button->SetTransition(Transition::None);
    const Rect drawn = FindDrawn(Capture(), Color32(1, 254, 3));
    image->SetColor(keep);
    EXPECT_GT(drawn.width, 10.0f) << button->gameObject()->name() << " is not drawn";
    if (drawn.width <= 10.0f) return drawn;
    int clicks = 0;
    const int id = button->onClick().AddListener([&] { ++clicks; });
    // The button's own calls (a reload, a dialog) are not what this is about.
    auto calls = std::move(button->onClick().persistentCalls());
    button->onClick().persistentCalls().clear();
    Tap(drawn.x + drawn.width / 2, drawn.y + drawn.height / 2);
    button->onClick().persistentCalls() = std::move(calls);
    button->onClick().RemoveListener(id);
    EXPECT_EQ(clicks, 1) << button->gameObject()->name() << " drawn at " << drawn.x << "," << drawn.y << " "
                         << drawn.width << "x" << drawn.height;
    return drawn;
  }
};

TEST_P(ScreenSizeTest, ButtonsAreWholeOnScreenAndHitWhereDrawn) {
  const Size s = GetParam();
  GameDataManager::GameData().stage = 2;  // the skins button shows from stage 2
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(LaunchAt(s));
  Frames(70);  // the hint typed out
  Shot(std::string("title-") + s.name);
  // The skins button last: its tap opens the skin list over the others.
  Button* buttons[] = {FindButton("RetryButton"), FindButton("SkipButton"), gm()->skinListButton.Get()};
  for (Button* b : buttons) {
    ASSERT_NE(b, nullptr);
    const Rect r = TapWhereDrawn(b);
    // Whole, and clear of the insets.
    EXPECT_GE(r.yMin(), s.safeBottom) << b->gameObject()->name();
    EXPECT_LE(r.yMax(), s.height - s.safeTop) << b->gameObject()->name();
    EXPECT_GE(r.xMin(), 0.0f);
    EXPECT_LE(r.xMax(), static_cast<float>(s.width));
  }
  PressKey(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return !DialogManager::IsShowing(); }, 60)) << "the skin list closes";
  EXPECT_EQ(gm()->gameState(), GameState::Title);

  // The result: "STAGE CLEAR!" pops in, the next-stage control is hit where drawn.
  Tap(s.width / 2.0f, s.height / 2.0f);  // no control there: play starts
  ASSERT_EQ(gm()->gameState(), GameState::InGame);
  gm()->OnSkipStage();
  ASSERT_TRUE(WaitFor([&] { return gm()->result->activeInHierarchy(); }, 60));
  Transform* clear = FindObject("Clear");
  ASSERT_NE(clear, nullptr);
  Frames(2);
  EXPECT_LT(clear->localScale().x, 0.9f) << "pops in from small";
  Button* next = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (Button* b : {gm()->nextStageButton.Get(), gm()->getRewardSkinButton.Get()})
      if (b && b->gameObject()->activeInHierarchy()) next = b;
    return next != nullptr;
  }, 300));
  Frames(30);
  EXPECT_FLOAT_EQ(clear->localScale().x, 1.0f);
  Shot(std::string("result-") + s.name);
  const Rect r = TapWhereDrawn(next);
  EXPECT_GE(r.yMin(), s.safeBottom);
  EXPECT_LE(r.yMax(), s.height - s.safeTop);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizeTest,
                         ::testing::Values(Size{540, 960, 0, 0, "540x960"}, Size{1080, 2340, 96, 64, "1080x2340"},
                                           Size{1280, 720, 0, 0, "1280x720"}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), 'x', '_');
                           return "Screen" + n;
                         });
}  // namespace
