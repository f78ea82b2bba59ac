#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"

class GameObject;

// Maps addresses ("Stages/Stage001", "Data/AvatarData", "Se/tap") to files
// under the content root. Loads block and are shared: one address and type
// stays loaded while any handle to it lives. An address can never name a
// file outside the content root.
class AssetCatalog {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& address)>;

  explicit AssetCatalog(std::filesystem::path root);

  // Registers how assets of type T are made, and the file endings to try for
  // an address without one, in order.
  template <class T>
  void RegisterType(std::vector<std::string> extensions, Loader loader) {
    types_[std::type_index(typeid(T))] = {std::move(extensions), std::move(loader)};
  }

  // Null (with an error logged) when the address is unknown, unsafe or the
  // file cannot be read.
  template <class T>
  std::shared_ptr<T> Load(std::string_view address) {
    return std::static_pointer_cast<T>(Load(address, typeid(T)));
  }
  // Same, tied to an object: the load lives as long as the object.
  template <class T>
  std::shared_ptr<T> Load(std::string_view address, GameObject* bindTarget) {
    auto a = Load<T>(address);
    Bind(a, bindTarget);
    return a;
  }
  std::shared_ptr<Asset> Load(std::string_view address, const std::type_info& type);
  bool Exists(std::string_view address, const std::type_info& type) const;

  // The file an address names, or empty if none (or if it would leave the root).
  std::filesystem::path Resolve(std::string_view address, const std::type_info& type) const;
  static bool IsSafeAddress(std::string_view address);

  // Handles alive for this address and type (0 when not loaded).
  long RefCount(std::string_view address, const std::type_info& type) const;
  const std::filesystem::path& root() const { return root_; }
  std::string lastError() const { return lastError_; }

 private:
  struct TypeEntry {
    std::vector<std::string> extensions;
    Loader loader;
  };
  void Bind(const std::shared_ptr<Asset>& a, GameObject* target);
  const TypeEntry* FindType(const std::type_info& type) const;

  std::filesystem::path root_;
  std::map<std::type_index, TypeEntry> types_;
  std::map<std::pair<std::string, std::type_index>, std::weak_ptr<Asset>> cache_;
  std::string lastError_;
};

// Facade over the current engine's catalog.
class Assets {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view address);
  template <class T>
  static std::shared_ptr<T> Load(std::string_view address, GameObject* bindTarget);
};

#include "engine/core/Engine.h"

template <class T>
std::shared_ptr<T> Assets::Load(std::string_view address) {
  return Engine::Current().assets().Load<T>(address);
}
template <class T>
std::shared_ptr<T> Assets::Load(std::string_view address, GameObject* bindTarget) {
  return Engine::Current().assets().Load<T>(address, bindTarget);
}
