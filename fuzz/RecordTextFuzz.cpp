// The saved record's reader: stored text -> Base64 -> AES -> names -> XML.
// First byte 0: the rest is record XML, enciphered here so that the whole
// chain runs on it; otherwise the rest is taken as stored text as it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzKey.h"
#include "engine/platform/AesStringCipher.h"
#include "game/data/CipherKey.h"
#include "game/data/GameDataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseFuzzKey();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::string key = CipherKey::Text();
  if (data[0] == 0) body = AesStringCipher::Encrypt(body, key);
  try {
    GameData d = GameDataManager::StringToGameData(body);
    d.PreDeserialize();
    // What reads must write again and read back the same.
    GameData again = GameDataManager::StringToGameData(GameDataManager::GameDataToString(d));
    again.PreDeserialize();
    if (again.stage != d.stage || again.skinId != d.skinId || again.skinIdList != d.skinIdList)
      __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
