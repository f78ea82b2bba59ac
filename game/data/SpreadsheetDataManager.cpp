/*
 * Fetches a master data asset, deciphers its text and raises with the asset's address when either
 * step fails; the header's table templates parse what LoadData returns.
 */
#include "game/data/SpreadsheetDataManager.h"

#include "engine/assets/TextAsset.h"
#include "engine/platform/AesStringCipher.h"
#include "game/data/CipherKey.h"
#include "game/data/StaticCatalogLoader.h"

void SpreadsheetDataManager::Awake() {
  if (CheckInstance()) return;
  downloadDate_ = LoadData("DownloadDate");
}

std::string SpreadsheetDataManager::LoadData(const std::string& assetName) {
  const std::string address = "Data/" + assetName;
  std::optional<std::string> text;
  StaticCatalogLoader::Load<TextAsset>(address, [&](TextAsset* asset) {
    // The load is released when this callback returns, so the text is copied out here.
    if (asset) text = asset->text();
  });
  if (!text) throw std::runtime_error("master data '" + address + "' is missing");
  try {
    return AesStringCipher::Decrypt(*text, CipherKey::Text());
  } catch (const CipherError& e) {
    throw CipherError("master data '" + address + "' does not decipher: " + e.what());
  }
}
