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
