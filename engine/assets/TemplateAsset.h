#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/Scene.h"

class GameObject;

// An object template read from a document. Its objects never wake; copies
// made by Instantiate belong to the scene they are put in.
class TemplateAsset : public Asset {
 public:
  TemplateAsset() : holder_(std::make_unique<Scene>("<template>", false)) {}
  GameObject* root() const { return root_; }
  Scene& holder() { return *holder_; }
  void SetRoot(GameObject* r) { root_ = r; }

 private:
  std::unique_ptr<Scene> holder_;
  GameObject* root_ = nullptr;
};
