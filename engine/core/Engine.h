#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

class AssetCatalog;
class Behaviour;
class Component;
class GameObject;
class Scene;
struct TypeInfo;

struct EngineOptions {
  std::filesystem::path contentRoot;  // empty: PATHPAW_CONTENT_DIR, else "content" beside the executable
  std::unique_ptr<Clock> clock;       // empty: a manual clock at 1/60 s
};

// The world the game runs in: scenes, objects, the frame loop, routines,
// time, assets and the plugged-in systems. One engine exists at a time; the
// static facades (Time, SceneManager, Object::Destroy) act on it.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Runs once per launch before the first scene loads.
  void AddStartupHook(std::function<void()> hook) { startupHooks_.push_back(std::move(hook)); }
  // Start-up hooks, then the first scene of the build's list.
  void Boot();
  void RunFrame();
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  void Quit();  // OnApplicationQuit to every component; quitRequested() from then
  bool quitRequested() const { return quitRequested_; }

  TimeState& time() { return time_; }
  Clock& clock() { return *clock_; }
  RoutineScheduler& routines() { return routines_; }
  AssetCatalog& assets() { return *assets_; }
  const std::filesystem::path& contentRoot() const { return contentRoot_; }
  const std::vector<std::string>& buildScenes() const { return buildScenes_; }

  // Scenes.
  Scene* activeScene() const { return activeScene_; }
  Scene* persistentScene() const { return persistent_.get(); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  void SetActiveScene(Scene* s) { activeScene_ = s; }
  void RequestLoad(const std::string& name, LoadSceneMode mode, AsyncOperationPtr op);
  void RequestUnload(Scene* scene, AsyncOperationPtr op);
  bool IsUnloadPending(const Scene* scene) const;
  // Loads a scene document now (tests and tools); Single replaces the others.
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode);

  // Every object of the loaded scenes and the persistent scene, depth first.
  void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;

  // Object lifecycle (called through GameObject / Behaviour / Object).
  void DeferDestroy(Object* obj);
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void MakePersistent(GameObject* go);
  void MoveRoot(GameObject* go, Scene* scene);
  void Awaken(GameObject* root);  // Awake/OnEnable of a new live subtree
  void OnComponentAdded(Component* c);
  void OnActiveChanged(GameObject* go);
  void OnEnabledChanged(Behaviour* b);
  // Puts a detached root into a scene (waking it when the scene is live).
  void AdoptRoot(std::unique_ptr<GameObject> root, Scene* scene);
  void AdoptRootDetached(std::unique_ptr<GameObject> root, Scene* scene);
  void AdoptChild(std::unique_ptr<GameObject> child, GameObject* parent);
  // The overlay pass: OnGUI of every running component (called by the renderer).
  void RunGUI();
  Scene* NewScene(const std::string& name);

  size_t liveBehaviourCount(int momentList) const;
  bool inFixedStep() const { return time_.inFixedStep; }

 private:
  // Active flags of a subtree; objects that changed go to woke or slept.
  static void RefreshActive(GameObject* g, bool parentActive, std::vector<GameObject*>& woke,
                            std::vector<GameObject*>& slept);
  void RunStarts();
  void RunPass(int list, void (Behaviour::*fn)());
  void FlushDestroys();
  void ApplySceneRequests();
  void CompactLists();
  void Activate(Behaviour* b);
  void Deactivate(Behaviour* b);
  void WakeComponent(Component* c);
  void BeforeDestroy(GameObject* go);
  void BeforeDestroy(Component* c);
  void UnloadNow(Scene* s);
  void Broadcast(const std::function<void(Behaviour*)>& fn);
  std::unique_ptr<GameObject> Detach(GameObject* go);
  static void Guard(const char* moment, Behaviour* b, const std::function<void()>& fn);
  static Object* ResolveAny(ObjectId id) { return Object::ResolveEvenIfDestroyed(id); }

  struct SceneRequest {
    enum Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;
    AsyncOperationPtr op;
  };

  std::filesystem::path contentRoot_;
  std::unique_ptr<Clock> clock_;
  TimeState time_;
  double accumulator_ = 0.0;
  double realStart_ = 0.0;
  RoutineScheduler routines_;
  std::unique_ptr<AssetCatalog> assets_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::function<void()>> startupHooks_;
  std::vector<std::string> buildScenes_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<SceneRequest> sceneRequests_;

  std::vector<Behaviour*> lists_[MomentListCount];
  bool listsDirty_ = false;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<ObjectId> pendingDestroy_;
  std::unordered_set<uint32_t> dying_;  // objects inside DestroyNow
  bool quitRequested_ = false;
  bool booted_ = false;

  friend class Time;
  friend class SceneManager;
};

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(
      [&](GameObject* go) {
        for (T* t : go->GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&](GameObject* go) {
        if (!found) found = go->GetComponent<T>();
      },
      includeInactive);
  return found;
}

// Shorthands of the game code.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
