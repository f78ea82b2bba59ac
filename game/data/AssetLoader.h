#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Engine.h"

// Loads from the built-in resource archives: the catalog addresses
// "Archives/<archiveName>/<assetName>".
class AssetLoader {
 public:
  explicit AssetLoader(std::string archiveName) : archiveName_(std::move(archiveName)) {}
  const std::string& archiveName() const { return archiveName_; }

  static inline const std::string TopFolder = "Archives";
  std::string AddressOf(const std::string& assetName) const { return TopFolder + "/" + archiveName_ + "/" + assetName; }

  // Null when the archive has no such asset.
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& assetName) const {
    auto& catalog = Engine::Current().assets();
    const std::string address = AddressOf(assetName);
    if (!AssetCatalog::IsSafeAddress(address) || !catalog.Exists(address, typeid(T))) return nullptr;
    return catalog.Load<T>(address);
  }

 private:
  std::string archiveName_;
};
