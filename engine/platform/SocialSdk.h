#pragma once
#include <filesystem>
#include <functional>
#include <memory>

// The social SDK: initialised once, then told of every app activation.
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // onInitComplete runs once initialisation has completed.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;

  // The installed SDK; a desktop one when none was installed.
  static SocialSdk& Current();
  static void Install(std::unique_ptr<SocialSdk> sdk);
};

// The desktop SDK: writes what would be sent as JSON lines to "social.jsonl"
// in the data folder (bounded, rotated); nothing while writing is off.
class JsonLinesSocialSdk : public SocialSdk {
 public:
  explicit JsonLinesSocialSdk(std::filesystem::path file = {}, bool writing = true)
      : file_(std::move(file)), writing_(writing) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;

 private:
  void Write(const char* event) const;
  std::filesystem::path file_;
  bool writing_;
  bool initialized_ = false;
};
