/*
 * Loads one sprite and sets it on each target of a pack, through the component type that the pack
 * selects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/data/AssetArchiveLoader.h"

void AssetArchiveLoader::LoadSprites(const ArchiveLoadPack& pack, const AssetLoader& loader) {
  // A missing sprite is handed on as none, as the catalog gives it.
  const std::shared_ptr<Sprite> sprite = loader.LoadAsset<Sprite>(pack.assetName);
  for (const Ref<GameObject>& ref : pack.targetObjects) {
    GameObject* target = ref.Get();
    // Unset references are skipped without a log entry, while a target lacking the component is an
    // error.
    if (!target) continue;
    // Only WorldSprite selects the renderer; any other value takes the Image branch.
    if (pack.targetAssetType == TargetAssetType::WorldSprite) {
      if (auto* r = target->GetComponent<SpriteRenderer>())
        r->sprite = sprite;
      else
        Log::Error("sprite '" + pack.assetName + "': " + target->path() + " has no SpriteRenderer");
    } else {
      if (auto* image = target->GetComponent<Image>())
        image->SetSprite(sprite);
      else
        Log::Error("sprite '" + pack.assetName + "': " + target->path() + " has no Image");
    }
  }
}
