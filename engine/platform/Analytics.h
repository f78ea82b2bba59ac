#pragma once
#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

enum class ProgressionStatus { Start, Complete, Fail };

// The answers a platform gives to a tracking-authorization request. They may
// arrive on any thread.
class TrackingAuthorizationListener {
 public:
  virtual ~TrackingAuthorizationListener() = default;
  virtual void OnTrackingNotDetermined() = 0;
  virtual void OnTrackingRestricted() = 0;
  virtual void OnTrackingDenied() = 0;
  virtual void OnTrackingAuthorized() = 0;
};

enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

// The game analytics SDK: stage progression events, sent once it has been
// initialised; events raised before are kept and sent at initialisation.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Asks the platform; the answer goes to listener, possibly on another thread.
  virtual void RequestTrackingAuthorization(TrackingAuthorizationListener* listener) = 0;
  // No answer reaches listener after this returns.
  virtual void ForgetListener(TrackingAuthorizationListener* listener) = 0;
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
};

// The desktop SDK: writes what would be sent as JSON lines to
// "analytics.jsonl" in the data folder (bounded, rotated). The tracking
// answer is a setting and comes from a thread of its own.
class JsonLinesAnalyticsSdk : public AnalyticsSdk {
 public:
  // At most this many events wait for initialisation; older ones are dropped.
  static constexpr size_t MaxQueued = 1000;

  // An empty file: "analytics.jsonl" in the data folder at each write.
  explicit JsonLinesAnalyticsSdk(std::filesystem::path file = {}, TrackingAnswer answer = TrackingAnswer::Denied);
  ~JsonLinesAnalyticsSdk() override;

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void RequestTrackingAuthorization(TrackingAuthorizationListener* listener) override;
  void ForgetListener(TrackingAuthorizationListener* listener) override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& name) override;
  size_t queued() const { return queue_.size(); }
  // Blocks until a pending authorization answer has been given.
  void WaitForAnswer();

  // The "trackingAuthorization" setting: notDetermined, restricted, denied (the default) or authorized.
  static TrackingAnswer AnswerSetting();

 private:
  void Write(ProgressionStatus status, const std::string& name) const;
  std::filesystem::path File() const;

  std::filesystem::path file_;
  TrackingAnswer answer_;
  bool initialized_ = false;
  std::deque<std::pair<ProgressionStatus, std::string>> queue_;
  std::mutex listenerMutex_;
  TrackingAuthorizationListener* listener_ = nullptr;
  std::thread answerThread_;
};

// Where the game flow reports stage progression, and the SDK behind it.
class Analytics {
 public:
  static void NewProgressionEvent(ProgressionStatus status, const std::string& name);
  // The installed SDK; a desktop one (waiting for initialisation) when none was installed.
  static AnalyticsSdk& Sdk();
  // Null removes it. Analytics off: install nothing and call SetEnabled(false).
  static void Install(std::unique_ptr<AnalyticsSdk> sdk);
  // Off, every call is dropped: nothing is sent or written.
  static void SetEnabled(bool enabled);
  static bool enabled();
  // "analytics.jsonl" in the data folder.
  static std::filesystem::path DefaultFile();
  // The "analytics" setting (on unless set off).
  static bool EnabledSetting();
};
