#include "engine/core/Engine.h"

#include <cassert>
#include <fstream>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DocumentError.h"
#include "engine/core/DocumentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/Scene.h"

namespace {
Engine* g_current = nullptr;

std::filesystem::path DefaultContentRoot() {
  if (const char* env = std::getenv("PATHPAW_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (std::filesystem::is_directory(dir / "content")) return dir / "content";
  }
  return std::filesystem::current_path() / "content";
}

std::shared_ptr<Asset> LoadText(const std::filesystem::path& file, const std::string&) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::make_shared<TextAsset>(std::move(bytes));
}

std::shared_ptr<Asset> LoadTemplate(const std::filesystem::path& file, const std::string& address) {
  auto text = LoadText(file, address);
  if (!text) return nullptr;
  auto doc = DocumentReader::Parse(static_cast<TextAsset&>(*text).text(), address + ".json");
  auto t = std::make_shared<TemplateAsset>();
  auto root = DocumentReader::ReadTemplate(doc, address + ".json", &t->holder());
  t->SetRoot(root.get());
  Engine::Current().AdoptRootDetached(std::move(root), &t->holder());
  return t;
}

void ReadSettings(const std::filesystem::path& root, std::vector<std::string>& buildScenes) {
  if (std::ifstream in(root / "settings" / "build.json"); in) {
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("scenes") && j["scenes"].is_array())
      for (const auto& s : j["scenes"])
        if (s.is_string()) buildScenes.push_back(s.get<std::string>());
  }
  if (std::ifstream in(root / "settings" / "layers.json"); in) {
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("layers") && j["layers"].is_array()) {
      std::array<std::string, 32> names{};
      for (size_t i = 0; i < j["layers"].size() && i < 32; ++i)
        if (j["layers"][i].is_string()) names[i] = j["layers"][i].get<std::string>();
      LayerMask::SetNames(names);
    }
  }
}

// Depth-first over a subtree; fn may not change the tree's structure.
void Walk(GameObject* go, const std::function<void(GameObject*)>& fn) {
  fn(go);
  for (size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), fn);
}
}  // namespace

Engine::Engine(EngineOptions options)
    : contentRoot_(options.contentRoot.empty() ? DefaultContentRoot() : options.contentRoot),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()) {
  assert(!g_current && "one engine at a time");
  g_current = this;
  RegisterCoreComponents();
  realStart_ = clock_->Now();
  assets_ = std::make_unique<AssetCatalog>(contentRoot_);
  assets_->RegisterType<TextAsset>({"", ".txt", ".json", ".bytes", ".xml", ".csv"}, LoadText);
  assets_->RegisterType<TemplateAsset>({".json"}, LoadTemplate);
  ReadSettings(contentRoot_, buildScenes_);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->handle_ = -1;
  activeScene_ = NewScene("");
}

Engine::~Engine() {
  // Scenes go first so that components still find their systems.
  while (!scenes_.empty()) UnloadNow(scenes_.back().get());
  UnloadNow(persistent_.get());
  FlushDestroys();
  FlushDestroys();
  routines_.Clear();
  assets_.reset();
  // Newest first: a system may hold on to the ones added before it.
  while (!systems_.empty()) systems_.pop_back();
  // A newer engine may already be current; it stays so.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no engine");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

Scene* Engine::NewScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name));
  scenes_.back()->handle_ = nextSceneHandle_++;
  return scenes_.back().get();
}

void Engine::Boot() {
  if (booted_) return;
  booted_ = true;
  for (auto& hook : startupHooks_) hook();
  if (!buildScenes_.empty()) LoadSceneNow(buildScenes_.front(), LoadSceneMode::Single);
}

// ---------------------------------------------------------------- frame loop

void Engine::Guard(const char* moment, Behaviour* b, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in ") + (b && b->type() ? b->type()->name : "?") + "." + moment + ": " + e.what());
  }
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& ref : pending) {
    Behaviour* b = ref.Get();
    if (!b || !b->running_ || b->started_) continue;
    b->started_ = true;
    Guard("Start", b, [b] { b->Start(); });
  }
}

void Engine::RunPass(int list, void (Behaviour::*fn)()) {
  static const char* names[] = {"FixedUpdate", "Update", "LateUpdate", "OnGUI"};
  const size_t n = lists_[list].size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = lists_[list][i];
    if (!b || !b->started_ || b->IsDestroyed()) continue;
    try {
      (b->*fn)();
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in ") + b->type()->name + "." + names[list] + ": " + e.what());
    }
  }
}

void Engine::RunFrame() {
  TimeState& t = time_;
  const double dt = clock_->NextFrame();
  const double capped = std::min(dt, static_cast<double>(t.maximumDeltaTime));
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(dt);
  t.deltaTime = static_cast<float>(capped * t.timeScale);
  t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;
  t.time += capped * t.timeScale;
  t.unscaledTime = clock_->Now() - realStart_;
  routines_.SetScaledTime(t.time);

  for (auto& s : systems_) s->PollInput();
  RunStarts();

  // Physics catch-up is bounded by maximumDeltaTime, so a stall cannot
  // snowball into an unbounded run of steps.
  accumulator_ += capped * t.timeScale;
  while (t.fixedDeltaTime > 0.0f && accumulator_ + 1e-9 >= t.fixedDeltaTime) {
    const float step = t.fixedDeltaTime;
    accumulator_ -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    RunStarts();
    RunPass(0, &Behaviour::FixedUpdate);
    for (auto& s : systems_) s->PhysicsStep(step);
    for (auto& s : systems_) s->AfterPhysicsStep();
    routines_.ResumeFixed();
    t.inFixedStep = false;
  }

  RunStarts();
  routines_.OnUpdateBegin();
  RunPass(1, &Behaviour::Update);
  routines_.ResumeFrame(t.time);
  for (auto& s : systems_) s->AfterUpdate();
  RunPass(2, &Behaviour::LateUpdate);
  for (auto& s : systems_) s->Render();

  FlushDestroys();
  ApplySceneRequests();
  FlushDestroys();
  CompactLists();
  for (auto& s : systems_) s->EndOfFrame();
}

void Engine::RunGUI() { RunPass(3, &Behaviour::OnGUI); }

size_t Engine::liveBehaviourCount(int list) const {
  size_t n = 0;
  for (auto* b : lists_[list])
    if (b) ++n;
  return n;
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (int l = 0; l < MomentListCount; ++l) {
    auto& list = lists_[l];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[r]->slots_[l] = static_cast<int>(w);
      list[w++] = list[r];
    }
    list.resize(w);
  }
}

// ---------------------------------------------------------------- lifecycle

void Engine::Activate(Behaviour* b) {
  if (b->running_ || b->IsDestroyed()) return;
  b->running_ = true;
  for (int l = 0; l < MomentListCount; ++l)
    if (b->moments_ & (1 << l)) {
      b->slots_[l] = static_cast<int>(lists_[l].size());
      lists_[l].push_back(b);
    }
  if (!b->started_) pendingStart_.push_back(b);
  Guard("OnEnable", b, [b] { b->OnEnable(); });
}

void Engine::Deactivate(Behaviour* b) {
  if (!b->running_) return;
  b->running_ = false;
  for (int l = 0; l < MomentListCount; ++l)
    if (b->slots_[l] >= 0) {
      lists_[l][b->slots_[l]] = nullptr;
      b->slots_[l] = -1;
      listsDirty_ = true;
    }
  routines_.StopAll(b);
  Guard("OnDisable", b, [b] { b->OnDisable(); });
}

void Engine::WakeComponent(Component* c) {
  if (c->IsDestroyed()) return;
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    if (b) {
      b->moments_ = c->type_ ? c->type_->moments : 0;
      Guard("Awake", b, [b] { b->Awake(); });
    }
  }
  if (b && b->enabled_ && b->gameObject()->activeInHierarchy() && !b->IsDestroyed()) Activate(b);
}

void Engine::OnComponentAdded(Component* c) {
  if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

void Engine::OnEnabledChanged(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!go || !go->scene() || !go->scene()->live() || !b->awoken_) return;
  if (b->enabled_ && go->activeInHierarchy())
    Activate(b);
  else
    Deactivate(b);
}

void Engine::RefreshActive(GameObject* g, bool parentActive, std::vector<GameObject*>& woke,
                           std::vector<GameObject*>& slept) {
  const bool now = parentActive && g->activeSelf_;
  if (now != g->activeInHierarchy_) (now ? woke : slept).push_back(g);
  g->activeInHierarchy_ = now;
  for (auto& c : g->children_) RefreshActive(c.get(), now, woke, slept);
}

void Engine::OnActiveChanged(GameObject* go) {
  // Flags of the whole subtree first, then the callbacks in tree order. The
  // lists come from the pool: UI code turns objects on and off all the time.
  Scratch<std::vector<GameObject*>> woke, slept;
  RefreshActive(go, go->parent_ ? go->parent_->activeInHierarchy_ : true, *woke, *slept);
  for (GameObject* g : *slept)
    for (size_t i = 0; i < g->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) Deactivate(b);
  Scratch<std::vector<Ref<GameObject>>> wokeRefs;
  wokeRefs->assign(woke->begin(), woke->end());
  for (auto& r : *wokeRefs) {
    GameObject* g = r.Get();
    if (!g || !g->activeInHierarchy_) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) WakeComponent(g->components_[i].get());
  }
}

void Engine::Awaken(GameObject* root) {
  std::vector<Ref<GameObject>> order;
  Walk(root, [&](GameObject* g) { order.emplace_back(g); });
  for (auto& r : order) {
    GameObject* g = r.Get();
    if (!g || !g->activeInHierarchy_) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) WakeComponent(g->components_[i].get());
  }
}

void Engine::AdoptRootDetached(std::unique_ptr<GameObject> root, Scene* scene) {
  root->parent_ = nullptr;
  root->SetSceneRecursive(scene);
  root->RefreshActiveInHierarchy(true);
  scene->roots_.push_back(std::move(root));
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> root, Scene* scene) {
  GameObject* g = root.get();
  AdoptRootDetached(std::move(root), scene);
  if (scene->live()) Awaken(g);
}

void Engine::AdoptChild(std::unique_ptr<GameObject> child, GameObject* parent) {
  GameObject* g = child.get();
  g->parent_ = parent;
  g->SetSceneRecursive(parent->scene_);
  g->RefreshActiveInHierarchy(parent->activeInHierarchy_);
  parent->children_.push_back(std::move(child));
  if (parent->scene_ && parent->scene_->live()) Awaken(g);
}

void Engine::MakePersistent(GameObject* go) { MoveRoot(go, persistent_.get()); }

void Engine::MoveRoot(GameObject* go, Scene* scene) {
  if (!IsAlive(go)) return;
  while (go->parent_) go = go->parent_;
  if (go->scene_ == scene) return;
  auto& from = go->scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == go) {
      auto owned = std::move(*it);
      from.erase(it);
      go->SetSceneRecursive(scene);
      scene->roots_.push_back(std::move(owned));
      return;
    }
}

void Engine::DeferDestroy(Object* obj) {
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->destroyed_ = true;
    for (auto& c : g->components_) c->destroyed_ = true;
    for (auto& ch : g->children_) mark(ch.get());
  };
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    pendingDestroy_.push_back(go->GetInstanceID());
    mark(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("a transform cannot be destroyed; destroy its object instead");
      return;
    }
    pendingDestroy_.push_back(c->GetInstanceID());
    c->destroyed_ = true;
  }
}

void Engine::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    auto ids = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectId id : ids) {
      Object* o = ResolveAny(id);
      if (!o) continue;  // already gone with its parent
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(c);
    }
  }
}

void Engine::BeforeDestroy(GameObject* root) {
  std::vector<GameObject*> order;
  Walk(root, [&](GameObject* g) {
    order.push_back(g);
    g->destroyed_ = true;
    for (auto& c : g->components_) c->destroyed_ = true;
  });
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) Deactivate(b);
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c); b && c->awoken_) {
        c->awoken_ = false;
        Guard("OnDestroy", b, [b] { b->OnDestroy(); });
      }
    }
}

std::unique_ptr<GameObject> Engine::Detach(GameObject* go) {
  auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == go) {
      auto owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  return nullptr;
}

void Engine::DestroyNow(GameObject* go) {
  if (!go || dying_.count(go->GetInstanceID().index)) return;
  dying_.insert(go->GetInstanceID().index);
  BeforeDestroy(go);
  auto owned = Detach(go);
  dying_.erase(go->GetInstanceID().index);
  owned.reset();
}

void Engine::DestroyNow(Component* c) {
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("a transform cannot be destroyed; destroy its object instead");
    return;
  }
  c->destroyed_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    Deactivate(b);
    if (c->awoken_) {
      c->awoken_ = false;
      Guard("OnDestroy", b, [b] { b->OnDestroy(); });
    }
  }
  auto& list = c->gameObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      auto owned = std::move(*it);
      list.erase(it);
      return;
    }
}

// ---------------------------------------------------------------- scenes

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
  std::function<void(GameObject*)> visit = [&](GameObject* g) {
    if (g->IsDestroyed() || (!includeInactive && !g->activeInHierarchy_)) return;
    fn(g);
    for (size_t i = 0; i < g->children_.size(); ++i) visit(g->children_[i].get());
  };
  auto scan = [&](Scene* s) {
    for (size_t i = 0; i < s->roots_.size(); ++i) visit(s->roots_[i].get());
  };
  for (const auto& s : scenes_)
    if (s->isLoaded()) scan(s.get());
  scan(persistent_.get());
}

void Engine::UnloadNow(Scene* s) {
  for (auto& sys : systems_) sys->OnSceneUnloading();
  s->loaded_ = false;
  while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
  if (s == persistent_.get()) return;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == s) {
      scenes_.erase(it);
      break;
    }
  if (activeScene_ == s) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene* Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (std::find(buildScenes_.begin(), buildScenes_.end(), name) == buildScenes_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto text = assets_->Load<TextAsset>("Scenes/" + name);
  if (!text) return nullptr;
  Scene staging(name, false);
  std::vector<std::unique_ptr<GameObject>> roots;
  try {
    roots = DocumentReader::ReadScene(DocumentReader::Parse(text->text(), "Scenes/" + name + ".json"),
                                      "Scenes/" + name + ".json", &staging);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) UnloadNow(scenes_.back().get());
  }
  Scene* scene = NewScene(name);
  if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
  std::vector<GameObject*> raw;
  for (auto& r : roots) {
    raw.push_back(r.get());
    AdoptRootDetached(std::move(r), scene);
  }
  for (GameObject* g : raw)
    if (IsAlive(g)) Awaken(g);
  return scene;
}

void Engine::RequestLoad(const std::string& name, LoadSceneMode mode, AsyncOperationPtr op) {
  sceneRequests_.push_back({SceneRequest::Load, name, mode, nullptr, std::move(op)});
}

void Engine::RequestUnload(Scene* scene, AsyncOperationPtr op) {
  sceneRequests_.push_back({SceneRequest::Unload, "", LoadSceneMode::Additive, scene, std::move(op)});
}

bool Engine::IsUnloadPending(const Scene* scene) const {
  for (const auto& r : sceneRequests_)
    if (r.kind == SceneRequest::Unload && r.scene == scene) return true;
  return false;
}

void Engine::ApplySceneRequests() {
  if (sceneRequests_.empty()) return;
  auto requests = std::move(sceneRequests_);
  sceneRequests_.clear();
  for (auto& r : requests) {
    if (r.kind == SceneRequest::Load) {
      LoadSceneNow(r.name, r.mode);
    } else {
      bool loaded = false;
      for (auto& s : scenes_)
        if (s.get() == r.scene) loaded = true;
      if (loaded)
        UnloadNow(r.scene);
      else
        Log::Error("Unloading a scene that is not loaded");
    }
    if (r.op) {
      r.op->progress = 1.0f;
      r.op->isDone = true;
    }
  }
  // What the unloaded scenes released must fit the catalog's budget.
  assets_->Trim();
}

// ---------------------------------------------------------------- app events

void Engine::Broadcast(const std::function<void(Behaviour*)>& fn) {
  std::vector<Ref<Behaviour>> targets;
  ForEachObject(
      [&](GameObject* g) {
        for (auto& c : g->components_)
          if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->running_) targets.emplace_back(b);
      },
      false);
  for (auto& r : targets)
    if (Behaviour* b = r.Get()) fn(b);
}

void Engine::SetPaused(bool paused) {
  Broadcast([paused](Behaviour* b) { Guard("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); }); });
}

void Engine::SetFocused(bool focused) {
  Broadcast([focused](Behaviour* b) { Guard("OnApplicationFocus", b, [&] { b->OnApplicationFocus(focused); }); });
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  Broadcast([](Behaviour* b) { Guard("OnApplicationQuit", b, [&] { b->OnApplicationQuit(); }); });
}
