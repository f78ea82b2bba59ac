#pragma once
#include <filesystem>
#include <string>

// The key text of the record and table cipher: $PATHPAW_CIPHER_KEY, else the
// "cipherKey" member of content/settings/keys.json. At least 16 bytes of
// UTF-8. Never logged.
class CipherKey {
 public:
  // CipherError when the setting is missing, too short or not UTF-8.
  static std::string Text(const std::filesystem::path& contentRoot = {});
  static constexpr const char* EnvVar = "PATHPAW_CIPHER_KEY";
  static constexpr const char* Member = "cipherKey";
};
