/*
 * Checks that engine input reaches the UI through InputPointer. MakeButton builds a button at the
 * canvas centre and switches the UI to that pointer; each test then adds an InputSystem with its
 * own source and runs frames.
 */
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputPointer.h"
#include "tests/ui/UIFixture.h"

class InputPointerTest : public UITest {
 protected:
  // The listener keeps the pointer, so the caller's counter has to outlive the button's clicks.
  Button* MakeButton(int* clicks) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->transform(), "Button", {0, 0}, {100, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick().AddListener([clicks] { ++*clicks; });
    // The UI reads the engine's input from here on.
    engine_->GetSystem<UISystem>()->SetPointerInput(std::make_unique<InputPointer>());
    return b;
  }
};

TEST_F(InputPointerTest, ScriptedTapsClickThroughTheInputSystem) {
  int clicks = 0;
  MakeButton(&clicks);
  engine_->AddSystem<InputSystem>(std::make_unique<ScriptInputSource>(
      "2 tap 100 100\n"   // on the button
      "5 tap 10 10\n"     // beside it
      "8 tap 50% 50%\n",  // on it again, in screen shares
      "test"));
  // Runs past the last tap, at 8, so that its release is handled too.
  engine_->RunFrames(12);
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputPointerTest, TouchesPressAndReleaseWithoutHoveringBetween) {
  int clicks = 0;
  Button* b = MakeButton(&clicks);
  auto source = std::make_unique<QueuedInputSource>();
  // Taken before the move, since the system owns the source afterwards.
  QueuedInputSource* q = source.get();
  engine_->AddSystem<InputSystem>(std::move(source));
  using T = InputEvent::Type;
  const int finger = 0;
  // Each Push holds one frame's events; an empty one is a frame without any.
  q->Push({QueuedInputSource::Pointer(T::TouchDown, {100, 100}, finger)});
  q->Push({});
  q->Push({QueuedInputSource::Pointer(T::TouchUp, {100, 100}, finger)});
  q->Push({});
  engine_->RunFrame();
  EXPECT_TRUE(b->IsPressed());
  engine_->RunFrames(2);
  EXPECT_EQ(clicks, 1);
  // After the finger lifts nothing is hovered any more.
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
  EXPECT_FALSE(b->IsHighlighted());
}
