#pragma once
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

// Polls its source at the start of every frame and keeps the pointer, touch
// and key states that the Input facade reads. Starts with an SDL source.
class InputSystem : public EngineSystem {
 public:
  InputSystem();
  explicit InputSystem(std::unique_ptr<InputSource> source);
  ~InputSystem() override;

  static InputSystem* Current();
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource* source() const { return source_.get(); }
  void PollInput() override;
  // Applies events as if polled (tests): states of "this frame" change at once.
  void Apply(const std::vector<InputEvent>& events);

  struct State {
    std::array<bool, 3> button{}, buttonDown{}, buttonUp{};
    Vector2 mousePosition;
    std::set<KeyCode> keys, keysDown, keysUp;
    std::vector<Touch> touches;  // every finger, first down first
    std::vector<InputEvent> events;
    bool multiTouch = true;
    bool touchSeen = false;
  };
  const State& state() const { return state_; }
  State& mutableState() { return state_; }

 private:
  void BeginFrame();
  void ApplyOne(const InputEvent& e);

  std::unique_ptr<InputSource> source_;
  State state_;
  std::vector<InputEvent> carried_;  // polled, held for the next frame
};
