/*
 * Sends connects to one process-wide SDK, made as the desktop writer when the slot is empty, also
 * after a null Install. That writer appends one JSON line for each connect, holding a fingerprint
 * of the key.
 */
#include "engine/platform/AttributionSdk.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/platform/AesStringCipher.h"
#include "engine/platform/CipherBackend.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonLinesFile.h"

namespace {
std::unique_ptr<AttributionSdk>& AttributionSlot() {
  static std::unique_ptr<AttributionSdk> sdk;
  return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Current() {
  auto& sdk = AttributionSlot();
  if (!sdk) sdk = std::make_unique<JsonLinesAttributionSdk>();
  return *sdk;
}

void AttributionSdk::Install(std::unique_ptr<AttributionSdk> sdk) { AttributionSlot() = std::move(sdk); }

std::string AttributionSdk::KeyId(const std::string& apiKey) {
  unsigned char digest[CipherBackend::DigestSize];
  try {
    CipherBackend::Default().Sha256(reinterpret_cast<const unsigned char*>(apiKey.data()), apiKey.size(), digest);
  } catch (const CipherError&) {
    // A failed hash gives a placeholder, so the connect is still recorded.
    return "?";
  }
  // Four bytes at two digits each plus the final null make 9: bytes 0a ff 00 31 become "0aff0031".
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
