#include "game/data/AssetArchiveLoader.h"

#include "engine/core/Log.h"

// GAP: sprite targets need the render and UI modules' Sprite, SpriteRenderer
// and Image; until they are wired in here, sprite packs are reported and skipped.
void AssetArchiveLoader::LoadSprites(const ArchiveLoadPack& pack, const AssetLoader& loader) {
  if (pack.assetName.empty()) return;
  Log::Warning("archive '" + loader.archiveName() + "': sprite '" + pack.assetName + "' not applied (sprite targets unsupported)");
}
