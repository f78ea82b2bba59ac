/*
 * Walks the configured archives in list order, and for each one fills its sprites before placing
 * its template copies.
 */
#include "game/data/AssetArchiveLoader.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "game/data/AssetArchiveManager.h"

namespace {
const std::string kCloneSuffix = "(Clone)";

// Removes every marker found from left to right, so "Boat(Clone)(Clone)" becomes "Boat".
std::string WithoutClone(std::string name) {
  for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix, at))
    name.erase(at, kCloneSuffix.size());
  return name;
}
}  // namespace

void AssetArchiveLoader::Awake() {
  for (const ArchiveInfo& info : archiveInfos) {
    AssetArchiveManager* manager = AssetArchiveManager::Instance();
    if (!manager) return;  // the lookup has logged the missing manager
    // Capturing info by reference works because LoadAsset runs the action before it returns.
    manager->LoadAsset(info.archivePath, [&info](AssetLoader& loader) {
      for (const ArchiveLoadPack& pack : info.loadPacks) LoadSprites(pack, loader);
      for (const ArchiveTemplatePack& pack : info.prefabPacks) PlaceTemplates(pack, loader);
    });
  }
}

void AssetArchiveLoader::PlaceTemplates(const ArchiveTemplatePack& pack, const AssetLoader& loader) {
  auto tmpl = loader.LoadAsset<TemplateAsset>(pack.assetName);
  if (!tmpl || !tmpl->root()) {
    Log::Error("archive '" + loader.archiveName() + "' has no template '" + pack.assetName + "'");
    return;
  }
  for (const ArchiveParentPack& p : pack.parentPack) {
    GameObject* copy = Instantiate(tmpl->root(), p.parent.Get());
    if (!copy) continue;
    // The name is cleaned before the callback, since wired methods that take a text receive this
    // name.
    copy->SetName(WithoutClone(copy->name()));
    p.callback.Invoke(copy);
  }
}
