/*
 * Runs a screen fade inside a headless engine and checks it from two sides: the alpha value the
 * manager reports after each frame, and the pixel that really ends up on the screen. Time moves in
 * steps of 1/60 s per frame, so every interval turns into an exact number of frames. The tests
 * also cover the end listeners and callbacks, a fade replaced by another, and a fade-out that
 * leads into a scene load. Real shaders are copied into a temporary content folder because the
 * cover has to be drawn.
 */
#include "game/shell/FadeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "game/shell/ShellModule.h"
#include "tests/support/TestContent.h"

namespace {
// Sends the same batch of pointer moves every frame: each is one more
// overlay event in that frame.
class MovingPointer : public InputSource {
 public:
  int movesPerFrame = 0;
  void Poll(const InputPollTime&, std::vector<InputEvent>& out) override {
    for (int i = 0; i < movesPerFrame; ++i) {
      InputEvent e;
      e.type = InputEvent::Type::PointerMove;
      // x runs through 10 to 59 and shifts by one each frame, so neighbouring events never share a
      // position. With 9 moves the first frame sends 10 to 18 and the second 11 to 19.
      e.position = {static_cast<float>(10 + (frame_ + i) % 50), 20.0f};
      out.push_back(e);
    }
    ++frame_;
  }

 private:
  int frame_ = 0;
};

// The game's content folder, for the shaders the overlay draws with.
std::filesystem::path GameContent() {
  // A variable that is set but empty is passed over, so the search below still happens.
  if (const char* env = std::getenv("PATHPAW_CONTENT_DIR"); env && *env) return env;
  // Walks up from the test binary until a folder holds content, so the working directory does not
  // matter. The link exists on Linux only; read_symlink throws where it is absent.
  auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
    if (std::filesystem::is_directory(dir / "content")) return dir / "content";
  // Last resort, relative to the working directory.
  return "content";
}

struct FadeContent : TestContent {
  FadeContent() {
    // Without the recursive option this copies the files lying directly in Shaders, but no
    // subfolders.
    std::filesystem::copy(GameContent() / "Shaders", root() / "Shaders");
    Write("settings/build.json", R"({"scenes": ["First", "Next"]})");
    Write("Scenes/First.json", R"({"objects": [{"name": "FirstRoot"}]})");
    Write("Scenes/Next.json", R"({"objects": [{"name": "NextRoot"}]})");
  }
};

class FadeManagerTest : public ::testing::Test {
 protected:
  FadeManagerTest() {
    RegisterShellComponents();
    RegisterRenderComponents();
    auto src = std::make_unique<MovingPointer>();
    pointer = src.get();
    engine.AddSystem<InputSystem>(std::move(src));
    WindowOptions o;
    o.width = 64;
    o.height = 48;
    // No visible window is needed; frames are read back through the capture instead. At 64 by 48
    // the centre pixel is 32, 24.
    o.headless = true;
    render = &engine.AddSystem<RenderSystem>(o);
    engine.Boot();
  }
  // The body runs before the members are destroyed, so the engine and its render system are still
  // there at the reset.
  ~FadeManagerTest() override { Screen::Reset(); }

  // A manager made now; with autoFadeIn it starts covered.
  FadeManager* Make(bool autoFadeIn) {
    GameObject* go = GameObject::Create("Fade");
    // The object stays inactive while the flag is set, because a component added to an active
    // object wakes at once and would see the default value.
    go->SetActive(false);
    auto* f = go->AddComponent<FadeManager>();
    f->isAutoFadeIn = autoFadeIn;
    go->SetActive(true);
    return f;
  }
  // The centre pixel's red channel of the next frame (the cover is white-tinted black or red).
  Color32 CentrePixel() {
    // The request must come before the frame it is to capture. Each call therefore also moves a
    // running fade on by one frame.
    render->RequestFrameCapture();
    engine.RunFrame();
    const FrameImage& img = render->capturedFrame();
    return img.at(img.width / 2, img.height / 2);
  }

  FadeContent content;
  // Declared after content, whose folder it needs at construction, and so destroyed before that
  // folder goes.
  Engine engine{EngineOptions{content.root(), nullptr}};
  MovingPointer* pointer = nullptr;
  RenderSystem* render = nullptr;
};

TEST_F(FadeManagerTest, AutoFadeInIsOpaqueForTwoFramesThenClearAfterHalfARealSecondWhateverInputArrives) {
  // The fade must advance once per frame and not once per overlay event. If events drove it, 9
  // moves per frame would clear the screen far too soon.
  for (int moves : {0, 1, 9}) {
    SCOPED_TRACE("pointer moves per frame: " + std::to_string(moves));
    pointer->movesPerFrame = moves;
    FadeManager* fade = Make(true);
    int ends = 0;
    fade->onFadeInEnd.AddListener([&] { ++ends; });
    EXPECT_TRUE(fade->IsFading());
    EXPECT_FLOAT_EQ(fade->fadeAlpha(), 1.0f);
    for (int frame = 1; frame <= 2; ++frame) {
      engine.RunFrame();
      EXPECT_FLOAT_EQ(fade->fadeAlpha(), 1.0f) << "frame " << frame;
    }
    // The fade-in starts in frame 2: 0.5 s at 1/60 s per frame is 30 frames more.
    int framesToClear = 0;
    float last = 1.0f;
    // The cap keeps a fade that never ends from hanging the test; the count check below then
    // fails.
    while (fade->IsFading() && framesToClear < 200) {
      engine.RunFrame();
      ++framesToClear;
      EXPECT_LE(fade->fadeAlpha(), last) << "never darkens during a fade-in";
      last = fade->fadeAlpha();
      // 15 frames are 0.25 s of 0.5 s, so alpha is near 0.5. One frame changes it by about 0.033,
      // and the tolerance allows slightly more than that.
      if (framesToClear == 15) {
        EXPECT_NEAR(fade->fadeAlpha(), 0.5f, 0.04f) << "half way at a quarter second";
      }
    }
    EXPECT_EQ(framesToClear, 30);
    EXPECT_FLOAT_EQ(fade->fadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(fade->fadeColor.a, 0.0f);
    EXPECT_EQ(ends, 1);
    // Extra frames after the end show that the listener is not called again.
    engine.RunFrames(5);
    EXPECT_EQ(ends, 1);
    Object::DestroyImmediate(fade->gameObject());
  }
}

TEST_F(FadeManagerTest, CoverIsDrawnOverTheScreenInTheFadeColourOnlyWhileAlphaIsAboveZero) {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({0, 0, -10});
  // Blue behind a red cover makes the two states easy to tell apart in a single pixel.
  cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
  FadeManager* fade = Make(false);
  EXPECT_FALSE(fade->IsFading());
  ASSERT_NE(fade->texture(), nullptr);
  EXPECT_EQ(fade->texture()->width(), 2);
  EXPECT_EQ(fade->texture()->height(), 2);
  const Color32 clear = CentrePixel();
  bool done = false;
  fade->FadeOut(0.1f, [&] { done = true; }, Color(1, 0, 0, 1));
  // 0.1 s is 6 frames, just enough for the fade to finish.
  engine.RunFrames(6);
  EXPECT_TRUE(done);
  const Color32 covered = CentrePixel();
  EXPECT_EQ(covered.r, 255);
  EXPECT_EQ(covered.g, 0);
  fade->Hide();
  const Color32 hidden = CentrePixel();
  EXPECT_EQ(clear.b, 255) << "the camera's clear colour";
  EXPECT_EQ(hidden.r, clear.r);
  EXPECT_EQ(hidden.b, clear.b);
  fade->Show();
  EXPECT_EQ(CentrePixel().r, 255) << "Show draws the cover with the colour of the last fade-out";
  // Takes no colour, so only the alpha changes and red remains as the tint.
  fade->FadeIn(0.1f);
  engine.RunFrames(6);
  EXPECT_FLOAT_EQ(fade->fadeAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(fade->fadeColor.r, 1.0f) << "the fade-out's colour stays the tint";
  EXPECT_EQ(CentrePixel().b, 255) << "clear again after the fade-in";
}

TEST_F(FadeManagerTest, FadeStartedDuringAnotherReplacesItAndStartsFromItsOwnBeginning) {
  FadeManager* fade = Make(false);
  bool firstCalled = false, secondCalled = false;
  fade->FadeOut(0.5f, [&] { firstCalled = true; });
  // 10 of 30 frames bring alpha to about 0.33, clearly between the two ends when the next fade
  // cuts in.
  engine.RunFrames(10);
  ASSERT_GT(fade->fadeAlpha(), 0.2f);
  fade->FadeIn(0.5f, [&] { secondCalled = true; });
  engine.RunFrame();
  // Going on from the old 0.33 would fail here, while a start from 1 loses only about 0.033 in one
  // frame.
  EXPECT_GT(fade->fadeAlpha(), 0.9f) << "a fade-in starts from opaque";
  // Longer than either fade needed, so the first callback would have come by now if it had only
  // been delayed.
  engine.RunFrames(40);
  EXPECT_FALSE(firstCalled);
  EXPECT_TRUE(secondCalled);
  bool zero = false;
  fade->FadeOut(0.0f, [&] { zero = true; });
  engine.RunFrame();
  EXPECT_TRUE(zero) << "an interval of 0 ends at the first step";
  EXPECT_FLOAT_EQ(fade->fadeAlpha(), 1.0f);
}

TEST_F(FadeManagerTest, FadeOutToTransitionLoadsTheSceneAfterTheFadeOutListeners) {
  SceneManager::LoadScene("First");
  engine.RunFrame();
  FadeManager* fade = Make(false);
  // The single-mode load destroys what belongs to First, and the manager must outlive it for the
  // alpha check at the end.
  Object::DontDestroyOnLoad(fade->gameObject());
  // Starts as true so that a listener that never ran makes the check below fail.
  bool nextLoadedAtListener = true;
  int listenerCalls = 0;
  fade->onFadeOutEnd.AddListener([&] {
    ++listenerCalls;
    nextLoadedAtListener = SceneManager::GetSceneByName("Next") != nullptr;
  });
  fade->FadeOutToTransition(0.25f, "Next");
  engine.RunFrames(5);
  EXPECT_EQ(SceneManager::GetSceneByName("Next"), nullptr) << "not before the fade-out has ended";
  // 0.25 s is 15 frames. The first 5 stop in mid-fade, and 17 in total leave room for the load
  // that follows the listeners.
  engine.RunFrames(12);
  EXPECT_EQ(listenerCalls, 1);
  EXPECT_FALSE(nextLoadedAtListener);
  ASSERT_NE(SceneManager::GetSceneByName("Next"), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("First"), nullptr) << "loaded in single mode";
  EXPECT_FLOAT_EQ(fade->fadeAlpha(), 1.0f) << "stays covered until a fade-in starts";
}
}  // namespace
