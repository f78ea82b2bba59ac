#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

// A set of root objects. Loaded scenes are owned by the engine; a template
// asset owns a scene of its own that is never live (its objects never wake).
class Scene {
 public:
  explicit Scene(std::string name, bool live = true) : name_(std::move(name)), live_(live) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return live_ && loaded_; }
  bool live() const { return live_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Transform;
  std::string name_;
  bool live_;
  bool loaded_ = true;
  int handle_ = 0;
  std::string path_;  // document address, empty for code-made scenes
  std::vector<std::unique_ptr<GameObject>> roots_;
};
