#include "engine/platform/AttributionSdk.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonLinesFile.h"

namespace {
std::unique_ptr<AttributionSdk>& Slot() {
  static std::unique_ptr<AttributionSdk> sdk;
  return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Current() {
  auto& sdk = Slot();
  if (!sdk) sdk = std::make_unique<JsonLinesAttributionSdk>();
  return *sdk;
}

void AttributionSdk::Install(std::unique_ptr<AttributionSdk> sdk) { Slot() = std::move(sdk); }

std::string AttributionSdk::KeyId(const std::string& apiKey) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(apiKey.data(), apiKey.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 4) return "?";
  char out[9];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x", digest[0], digest[1], digest[2], digest[3]);
  return out;
}

void JsonLinesAttributionSdk::Connect(const std::string& apiKey) {
  if (!writing_) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  JsonLinesFile(file_.empty() ? DataFolder::Path() / "attribution.jsonl" : file_)
      .Append({{"event", "connect"}, {"keyId", KeyId(apiKey)}, {"time", ms}});
}
