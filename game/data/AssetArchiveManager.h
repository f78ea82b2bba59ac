#pragma once
#include <functional>
#include <string>

#include "game/data/AssetLoader.h"
#include "game/shell/SingletonBehaviour.h"

// Hands out loaders of the built-in resource archives.
class AssetArchiveManager : public SingletonBehaviour<AssetArchiveManager> {
 public:
  void Awake() override { CheckInstance(); }
  // Makes a loader for the archive and passes it to action at once.
  void LoadAsset(const std::string& archiveName, const std::function<void(AssetLoader&)>& action) {
    AssetLoader loader(archiveName);
    action(loader);
  }
};
