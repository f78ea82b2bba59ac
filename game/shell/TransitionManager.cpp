/*
 * Runs scene loads and unloads as routines and keeps the list of additive scenes that are up.
 * Single loads go straight to SceneManager and leave that list alone. An additive scene is listed
 * once its load has finished and dropped once its unload has, except that _ResetScene drops its
 * entries as it starts the unloads.
 */
#include "game/shell/TransitionManager.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "game/toolkit/ActionExtensions.h"

void TransitionManager::LoadScene(GameScenes scene) { SceneManager::LoadScene(SceneName(scene), LoadSceneMode::Single); }

void TransitionManager::LoadSceneAdditive(GameScenes scene, SceneType sceneType) {
  StartRoutine(_LoadSceneAdditive(scene, sceneType));
}

void TransitionManager::UnloadScene(GameScenes scene) { UnloadScene(scene, ActionExtensions::EmptyAction()); }

void TransitionManager::UnloadScene(GameScenes scene, std::function<void()> callback) {
  StartRoutine(_UnloadScene(scene, std::move(callback)));
}

bool TransitionManager::Exists(GameScenes scene) const {
  return std::any_of(loadedSceneList_.begin(), loadedSceneList_.end(), [scene](const auto& e) { return e.second == scene; });
}

Routine TransitionManager::_LoadSceneAdditive(GameScenes scene, SceneType sceneType) {
  co_await Wait(SceneManager::LoadSceneAsync(SceneName(scene), LoadSceneMode::Additive));
  // Recorded after the wait, so Exists stays false while the scene is still loading.
  loadedSceneList_.emplace_back(sceneType, scene);
}

Routine TransitionManager::_UnloadScene(GameScenes scene, std::function<void()> callback) {
  co_await Wait(SceneManager::UnloadSceneAsync(SceneName(scene)));
  // Having no entry is normal here: _ResetScene may have erased it already. Of duplicates only the
  // first goes.
  auto it = std::find_if(loadedSceneList_.begin(), loadedSceneList_.end(), [scene](const auto& e) { return e.second == scene; });
  if (it != loadedSceneList_.end()) loadedSceneList_.erase(it);
  callback();
}

Routine TransitionManager::_ResetScene() {
  std::vector<RoutineHandle> started;
  // Walking backwards lets erase shift only entries already visited; an empty list ends at the
  // first test.
  for (size_t i = loadedSceneList_.size(); i-- > 0;) {
    if (loadedSceneList_[i].first == SceneType::ManualUnloadOnly) continue;
    GameScenes scene = loadedSceneList_[i].second;
    started.push_back(StartRoutine(_UnloadScene(scene, ActionExtensions::EmptyAction())));
    loadedSceneList_.erase(loadedSceneList_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The unloads are all started before the first wait, so they need not run one after another.
  for (RoutineHandle h : started) co_await WaitRoutine(h);
}
