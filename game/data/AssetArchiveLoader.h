/*
 * Describes, as nested configuration, what a scene takes from the archives, and declares the
 * component that applies it. Each archive entry holds sprite packs, which name the objects to
 * fill, and template packs, which name the parents to place copies under. Awake walks this tree
 * once and passes each pack to one of two static helpers.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/AssetLoader.h"
#include "game/data/CallBackEvent.h"

// Which component of a target object receives a loaded sprite.
enum class TargetAssetType : int {
  UiImage = 0,      // the target's UI image
  WorldSprite = 1,  // the target's 2D sprite renderer
};
ENUM_NAMES(TargetAssetType, {TargetAssetType::UiImage, "UiImage"}, {TargetAssetType::WorldSprite, "WorldSprite"});

// Scene component that, at creation, fills sprites into objects and places
// copies of templates from the built-in resource archives, as configured.
class AssetArchiveLoader : public Behaviour {
 public:
  // One sprite for many targets, all of them filled through the same kind of component.
  struct ArchiveLoadPack {
    std::string assetName;  // a sprite
    // Starts with one unset reference, which LoadSprites skips.
    std::vector<Ref<GameObject>> targetObjects = std::vector<Ref<GameObject>>(1);
    TargetAssetType targetAssetType = TargetAssetType::UiImage;
    template <class F>
    static void Fields(F& f) {
      f.Add("assetName", &ArchiveLoadPack::assetName);
      f.Add("targetObjects", &ArchiveLoadPack::targetObjects);
      f.Add("targetAssetType", &ArchiveLoadPack::targetAssetType);
    }
  };
  // One place for a copy; the callback runs after that copy has been created and renamed.
  struct ArchiveParentPack {
    Ref<Transform> parent;
    CallBackEvent callback;
    template <class F>
    static void Fields(F& f) {
      f.Add("parent", &ArchiveParentPack::parent);
      f.Add("callback", &ArchiveParentPack::callback);
    }
  };
  // The template is loaded once and copied once for each entry in parentPack.
  struct ArchiveTemplatePack {
    std::string assetName;  // a template
    std::vector<ArchiveParentPack> parentPack;
    template <class F>
    static void Fields(F& f) {
      f.Add("assetName", &ArchiveTemplatePack::assetName);
      f.Add("parentPack", &ArchiveTemplatePack::parentPack);
    }
  };
  struct ArchiveInfo {
    std::string archivePath;
    std::vector<ArchiveLoadPack> loadPacks = std::vector<ArchiveLoadPack>(1);
    std::vector<ArchiveTemplatePack> prefabPacks;
    template <class F>
    static void Fields(F& f) {
      f.Add("archivePath", &ArchiveInfo::archivePath);
      f.Add("loadPacks", &ArchiveInfo::loadPacks);
      f.Add("prefabPacks", &ArchiveInfo::prefabPacks);
    }
  };

  // Starts with one blank entry, so Awake makes one pass even when nothing was configured.
  std::vector<ArchiveInfo> archiveInfos = std::vector<ArchiveInfo>(1);

  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("archiveInfos", &AssetArchiveLoader::archiveInfos);
  }

 private:
  // Both helpers are static and work only from the pack and the loader they are given.
  static void LoadSprites(const ArchiveLoadPack& pack, const AssetLoader& loader);
  static void PlaceTemplates(const ArchiveTemplatePack& pack, const AssetLoader& loader);
};
