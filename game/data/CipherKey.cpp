/*
 * Fetches the key setting and refuses it with a CipherError unless it can serve as key text.
 */
#include "game/data/CipherKey.h"

#include "engine/platform/AesStringCipher.h"
#include "engine/platform/KeySettings.h"
#include "engine/platform/Utf8.h"

std::string CipherKey::Text(const std::filesystem::path& contentRoot) {
  auto key = KeySettings::Find(Member, EnvVar, contentRoot);
  if (!key) throw CipherError("the cipher key setting is missing (settings/keys.json or PATHPAW_CIPHER_KEY)");
  if (!IsValidUtf8(*key)) throw CipherError("the cipher key setting is not UTF-8");
  // The length is counted in bytes, not characters, so eight two-byte characters are enough.
  if (key->size() < AesStringCipher::KeySize) throw CipherError("the cipher key setting is shorter than 16 bytes");
  return *key;
}
