#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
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
//
// Types registered with a size (decoded images, shaders) are also retained
// after their last handle goes, so that loading them again (a dialog opened a
// second time) neither reads nor decodes the file. Released ones are let go,
// least recently loaded first, once together they pass retainBudget() bytes;
// that is checked at every load and at Trim() (after scene changes). One
// still in use is never let go and does not count against the budget. An
// asset edited after loading keeps its edits while it is retained.
class AssetCatalog {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& address)>;
  // Bytes an asset holds (what letting it go would free).
  using Sizer = std::function<size_t(const Asset&)>;
  static constexpr size_t DefaultRetainBudget = size_t{16} << 20;

  explicit AssetCatalog(std::filesystem::path root);

  // Registers how assets of type T are made, and the file endings to try for
  // an address without one, in order. With a sizer, released assets of the
  // type are retained (above).
  template <class T>
  void RegisterType(std::vector<std::string> extensions, Loader loader, Sizer retainedSize = nullptr) {
    types_[std::type_index(typeid(T))] = {std::move(extensions), std::move(loader), std::move(retainedSize)};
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

  // Handles alive for this address and type outside the catalog (0 when not
  // loaded or only retained).
  long RefCount(std::string_view address, const std::type_info& type) const;
  // Whether the catalog holds this address and type with no handle outside.
  bool IsRetained(std::string_view address, const std::type_info& type) const;

  void SetRetainBudget(size_t bytes);
  size_t retainBudget() const { return retainBudget_; }
  // Released assets held now: their count and bytes.
  int retainedCount() const;
  size_t retainedBytes() const;
  // Lets released assets go until they fit the budget.
  void Trim();
  const std::filesystem::path& root() const { return root_; }
  std::string lastError() const { return lastError_; }

 private:
  using Key = std::pair<std::string, std::type_index>;
  struct TypeEntry {
    std::vector<std::string> extensions;
    Loader loader;
    Sizer size;
  };
  struct Held {
    std::shared_ptr<Asset> asset;
    size_t bytes;
    Key key;
    // Only the catalog holds it.
    bool released() const { return asset.use_count() == 1; }
  };
  void Bind(const std::shared_ptr<Asset>& a, GameObject* target);
  const TypeEntry* FindType(const std::type_info& type) const;
  void Retain(const Key& key, const std::shared_ptr<Asset>& a, const TypeEntry& type);

  std::filesystem::path root_;
  std::map<std::type_index, TypeEntry> types_;
  std::map<Key, std::weak_ptr<Asset>> cache_;
  // Every load of a retained type, most recently loaded first.
  std::list<Held> held_;
  std::map<Key, std::list<Held>::iterator> heldIndex_;
  size_t retainBudget_ = DefaultRetainBudget;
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
