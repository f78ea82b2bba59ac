#pragma once
#include <filesystem>
#include <memory>
#include <string>

// The install-attribution SDK: each connect reports the app's start or its
// return to the attribution service under the account's API key.
class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void Connect(const std::string& apiKey) = 0;

  static AttributionSdk& Current();
  static void Install(std::unique_ptr<AttributionSdk> sdk);
  // A short fingerprint that names the key in logs and files without
  // revealing it: the first 8 hexadecimal digits of its SHA-256.
  static std::string KeyId(const std::string& apiKey);
};

// The desktop SDK: writes each connect as a JSON line to "attribution.jsonl"
// in the data folder (bounded, rotated), with the key's id, never the key.
class JsonLinesAttributionSdk : public AttributionSdk {
 public:
  explicit JsonLinesAttributionSdk(std::filesystem::path file = {}, bool writing = true)
      : file_(std::move(file)), writing_(writing) {}
  void Connect(const std::string& apiKey) override;

 private:
  std::filesystem::path file_;
  bool writing_;
};
