/*
 * Turns an address and a type into a shared asset: the address is checked, matched to a file under
 * the root, handed to the type's loader and remembered. The cache holds weak pointers and keeps
 * nothing alive by itself; types with a size also get a strong handle in a list ordered by latest
 * load. Trim walks that list from its old end and drops entries nobody else holds until the rest
 * fit the budget.
 */
#include "engine/assets/AssetCatalog.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

AssetCatalog::AssetCatalog(fs::path root) : root_(std::move(root)) {}

bool AssetCatalog::IsSafeAddress(std::string_view a) {
  if (a.empty() || a.front() == '/' || a.back() == '/') return false;
  // On Windows a backslash separates folders and a colon can name a drive, so either could get
  // past the segment checks below.
  for (char c : a)
    if (c == '\0' || c == '\\' || c == ':') return false;
  size_t start = 0;
  while (start <= a.size()) {
    size_t end = a.find('/', start);
    std::string_view seg = a.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A doubled slash gives an empty segment: "a//b" splits into "a", "" and "b" and fails at the
    // second.
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

const AssetCatalog::TypeEntry* AssetCatalog::FindType(const std::type_info& type) const {
  auto it = types_.find(std::type_index(type));
  return it == types_.end() ? nullptr : &it->second;
}

fs::path AssetCatalog::Resolve(std::string_view address, const std::type_info& type) const {
  const TypeEntry* t = FindType(type);
  if (!t || !IsSafeAddress(address)) return {};
  std::error_code ec;
  // The root is resolved as well, so a root that is itself a link still compares equal to the
  // start of the resolved file path.
  const fs::path root = fs::weakly_canonical(root_, ec);
  for (const auto& ext : t->extensions) {
    fs::path p = root_ / (std::string(address) + ext);
    if (!fs::is_regular_file(p, ec)) continue;
    // A link inside content/ must not lead outside it either.
    fs::path real = fs::weakly_canonical(p, ec);
    if (ec) continue;
    // A file outside the root yields a path that climbs: from /c to /d/x it is ../d/x.
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    return p;
  }
  return {};
}

bool AssetCatalog::Exists(std::string_view address, const std::type_info& type) const {
  return !Resolve(address, type).empty();
}

std::shared_ptr<Asset> AssetCatalog::Load(std::string_view address, const std::type_info& type) {
  const std::string key(address);
  auto cacheKey = std::make_pair(key, std::type_index(type));
  const TypeEntry* t = FindType(type);
  if (auto it = cache_.find(cacheKey); it != cache_.end())
    if (auto live = it->second.lock()) {
      // A hit counts as a load too and moves the entry to the front, away from trimming.
      if (t && t->size) Retain(cacheKey, live, *t);
      return live;
    }

  if (!t) {
    lastError_ = "no loader for this asset type";
  } else if (!IsSafeAddress(address)) {
    lastError_ = "address '" + key + "' is not a content address";
  } else {
    fs::path file = Resolve(address, type);
    if (file.empty()) {
      lastError_ = "no content file for address '" + key + "'";
    } else {
      // A template that embeds itself would recurse for ever; another type of
      // the same file may load meanwhile.
      static std::set<std::pair<std::string, std::type_index>> loading;
      if (loading.count(cacheKey)) {
        lastError_ = "'" + key + "' includes itself";
      } else {
        loading.insert(cacheKey);
        std::shared_ptr<Asset> a;
        try {
          a = t->loader(file, key);
          if (!a) lastError_ = "cannot read '" + file.string() + "'";
        } catch (const std::exception& e) {
          lastError_ = e.what();
        }
        // Also reached after a caught exception, so a failed load can be tried again.
        loading.erase(cacheKey);
        if (a) {
          a->address_ = key;
          cache_[cacheKey] = a;
          if (t->size) Retain(cacheKey, a, *t);
          return a;
        }
      }
    }
  }
  Log::Error("asset '" + key + "': " + lastError_);
  return nullptr;
}

void AssetCatalog::Bind(const std::shared_ptr<Asset>& a, GameObject* target) {
  if (a && target) target->BindAsset(a);
}

long AssetCatalog::RefCount(std::string_view address, const std::type_info& type) const {
  const Key key{std::string(address), std::type_index(type)};
  auto it = cache_.find(key);
  if (it == cache_.end()) return 0;
  // The catalog's own handle is taken off: two users of a retained asset give 3 - 1 = 2.
  return it->second.use_count() - (heldIndex_.count(key) ? 1 : 0);
}

bool AssetCatalog::IsRetained(std::string_view address, const std::type_info& type) const {
  auto it = heldIndex_.find(Key(std::string(address), std::type_index(type)));
  return it != heldIndex_.end() && it->second->released();
}

void AssetCatalog::Retain(const Key& key, const std::shared_ptr<Asset>& a, const TypeEntry& type) {
  if (auto it = heldIndex_.find(key); it != heldIndex_.end()) {
    // Splicing moves the node without invalidating the iterator stored in heldIndex_.
    held_.splice(held_.begin(), held_, it->second);
  } else {
    held_.push_front({a, type.size(*a), key});
    heldIndex_[key] = held_.begin();
  }
  // The asset just loaded can't be dropped here, as the caller's handle keeps it from counting as
  // released.
  Trim();
}

void AssetCatalog::SetRetainBudget(size_t bytes) {
  retainBudget_ = bytes;
  Trim();
}

int AssetCatalog::retainedCount() const {
  int n = 0;
  for (const Held& h : held_) n += h.released() ? 1 : 0;
  return n;
}

size_t AssetCatalog::retainedBytes() const {
  size_t bytes = 0;
  for (const Held& h : held_)
    if (h.released()) bytes += h.bytes;
  return bytes;
}

void AssetCatalog::Trim() {
  size_t bytes = retainedBytes();
  if (bytes <= retainBudget_) return;
  // Freed after the walk: an asset's destructor may come back to the catalog.
  std::vector<std::shared_ptr<Asset>> going;
  // With a budget of 16 and released sizes 10, 4 and 5 from newest to oldest, the total is 19;
  // dropping the 5 leaves 14 and ends the walk.
  for (auto it = held_.end(); it != held_.begin() && bytes > retainBudget_;) {
    --it;
    if (!it->released()) continue;
    bytes -= it->bytes;
    going.push_back(std::move(it->asset));
    // The index entry goes first because the key lives in the list node erased next.
    heldIndex_.erase(it->key);
    it = held_.erase(it);
  }
}
