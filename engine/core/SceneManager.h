#pragma once
#include <string>

#include "engine/core/AsyncOperation.h"

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// Scene loading by name from the build's scene list (content data).
class SceneManager {
 public:
  // Single: replaces every loaded scene but the persistent objects at the end
  // of this frame. Additive: loads beside the others at the end of this frame.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
  // Unloads the first loaded scene of that name at the end of this frame.
  static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
  static AsyncOperationPtr UnloadSceneAsync(Scene* scene);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(const std::string& name);
  static bool IsInBuild(const std::string& name);
  // Moves a root object (or the root above it) into another loaded scene.
  static void MoveGameObjectToScene(GameObject* go, Scene* scene);
};
