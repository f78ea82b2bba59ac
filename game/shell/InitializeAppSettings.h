#pragma once

class Engine;

// The start-up hook: once per launch, before the first scene loads, it makes
// the persistent object from the "DontDestroyObject" template, sets the
// frame rate target and turns multi-touch off.
class InitializeAppSettings {
 public:
  // Puts the hook on the engine; Engine::Boot runs it before the first scene.
  // The touch mode is kept by the InputSystem, so add that system first.
  static void Install(Engine& engine);

  static constexpr const char* TemplateAddress = "DontDestroyObject";
  static constexpr int TargetFrameRate = 60;

 private:
  static void Initialize();
};
