#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "game/shell/GameScenes.h"
#include "game/shell/SingletonBehaviour.h"

// The one place where scenes are loaded and unloaded. Dialog scenes load
// additively and are recorded until unloaded; the routines run on this
// manager, so it must outlive them.
class TransitionManager : public SingletonBehaviour<TransitionManager> {
 public:
  void LoadScene(GameScenes scene);
  void LoadSceneAdditive(GameScenes scene, SceneType sceneType);
  void UnloadScene(GameScenes scene);
  void UnloadScene(GameScenes scene, std::function<void()> callback);
  bool Exists(GameScenes scene) const;

  // Routines, public so a dialog can start one on the manager directly.
  Routine _LoadSceneAdditive(GameScenes scene, SceneType sceneType);
  Routine _UnloadScene(GameScenes scene, std::function<void()> callback);
  Routine _ResetScene();

  const std::vector<std::pair<SceneType, GameScenes>>& loadedSceneList() const { return loadedSceneList_; }

 private:
  std::vector<std::pair<SceneType, GameScenes>> loadedSceneList_;
};
