/*
 * Static front for the current Engine. Loads and unloads become requests to it, and the async
 * forms share an AsyncOperation between caller and engine; queries read the engine's scene list
 * directly. Scene pointers returned here are borrowed from that list, so callers must not delete
 * them.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Current().RequestLoad(name, mode, nullptr);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  Engine::Current().RequestLoad(name, mode, op);
  return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
  // Two unloads of one name in a frame take two copies, not the same one twice.
  Engine& e = Engine::Current();
  for (const auto& s : e.scenes())
    if (s->name() == name && s->isLoaded() && !e.IsUnloadPending(s.get())) return UnloadSceneAsync(s.get());
  // Finding no match goes on as a null scene, so the other overload reports it.
  return UnloadSceneAsync(static_cast<Scene*>(nullptr));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scene) {
    Log::Error("Unloading a scene that is not loaded");
    // Marked finished at once, so that a caller waiting on the operation does not wait forever.
    op->isDone = true;
    op->progress = 1.0f;
    return op;
  }
  Engine::Current().RequestUnload(scene, op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  Engine::Current().SetActiveScene(scene);
  return true;
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  const auto& s = Engine::Current().scenes();
  return index >= 0 && index < static_cast<int>(s.size()) ? s[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  // The first match in list order wins. Unlike the unload by name, this still finds a scene whose
  // unload is pending.
  for (const auto& s : Engine::Current().scenes())
    if (s->name() == name && s->isLoaded()) return s.get();
  return nullptr;
}

bool SceneManager::IsInBuild(const std::string& name) {
  const auto& b = Engine::Current().buildScenes();
  return std::find(b.begin(), b.end(), name) != b.end();
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  // A dead object or a scene that is not loaded makes this a silent no-op.
  if (!IsAlive(go) || !scene || !scene->isLoaded()) return;
  Engine::Current().MoveRoot(go, scene);
}
