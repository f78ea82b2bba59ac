#include <SDL2/SDL.h>

#include "engine/input/EventPump.h"
#include "engine/input/InputSystem.h"
#include "tests/render/RenderFixture.h"

TEST(WindowTest, DefaultsArePortraitNamedAndHeadlessUnderCtest) {
  Engine e;
  WindowOptions o;
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.title, "pathpaw");
  o.headless = true;
  auto& render = e.AddSystem<RenderSystem>(o);
  EXPECT_TRUE(render.window().headless());
  EXPECT_EQ(render.window().drawableWidth(), 540);
  EXPECT_EQ(render.window().drawableHeight(), 960);
  e.RunFrame();
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_GT(Screen::dpi(), 0.0f);
  Screen::Reset();
}

TEST_F(RenderTest, SdlEventsReachInputAsPixelsFromTheBottomAndQuitStopsTheEngine) {
  engine_->AddSystem<InputSystem>();
  engine_->RunFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 50;  // window points from the top
  EventPump::Dispatch(e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_AC_BACK;  // a phone's back button is Escape
  EventPump::Dispatch(k);
  engine_->RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(30, 150));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  SDL_Event q{};
  q.type = SDL_QUIT;
  EventPump::Dispatch(q);
  EXPECT_TRUE(engine_->quitRequested());
}

// Each frame leaves exactly one fence behind; the next frame is recorded
// while that one may still be drawn, and waits for it before it is handed
// over, so no more than one frame queues up. A camera drawn outside the
// frame waits first.
TEST_F(RenderTest, AFrameWaitsForThePreviousOneBeforeItIsHandedOver) {
  Camera* cam = MakeCamera(1.0f, Color::black());
  std::vector<int> inFlightWhileDrawing;
  render_->AddCameraHook(0, [&](RenderContext&) { inFlightWhileDrawing.push_back(render_->framesInFlight()); });
  EXPECT_EQ(render_->framesInFlight(), 0);
  for (int i = 0; i < 3; ++i) {
    engine_->RunFrame();
    EXPECT_EQ(render_->framesInFlight(), 1) << "after frame " << i;
    EXPECT_EQ(render_->waitedFences(), i) << "after frame " << i;
  }
  EXPECT_EQ(inFlightWhileDrawing, (std::vector<int>{0, 1, 1}));
  cam->Render();
  EXPECT_EQ(inFlightWhileDrawing.back(), 0);
  EXPECT_EQ(render_->waitedFences(), 3);
}
