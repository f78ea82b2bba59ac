/*
 * Routes stage progression events to one process-wide SDK picked at each call: a do-nothing one
 * while analytics is off, else the installed one, else a JSON lines writer made on first use. The
 * writer queues events until Initialize, which logs its own line and then drains the queue in
 * order. Tracking answers come from a separate thread that shares the listener pointer with the
 * callers under a mutex. The queue and the initialized flag have no lock, so calls that touch them
 * belong on one thread.
 */
#include "engine/platform/Analytics.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/ServiceSettings.h"

namespace {
std::unique_ptr<AnalyticsSdk>& AnalyticsSlot() {
  static std::unique_ptr<AnalyticsSdk> sdk;
  return sdk;
}
bool& Enabled() {
  static bool on = true;
  return on;
}

// Everything but analytics' own calls goes nowhere when it is off.
class NullAnalyticsSdk : public AnalyticsSdk {
 public:
  void Initialize() override {}
  bool IsInitialized() const override { return false; }
  void RequestTrackingAuthorization(TrackingAuthorizationListener*) override {}
  void ForgetListener(TrackingAuthorizationListener*) override {}
  void NewProgressionEvent(ProgressionStatus, const std::string&) override {}
};

const char* StatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "?";
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

JsonLinesAnalyticsSdk::JsonLinesAnalyticsSdk(std::filesystem::path file, TrackingAnswer answer)
    : file_(std::move(file)), answer_(answer) {}

JsonLinesAnalyticsSdk::~JsonLinesAnalyticsSdk() {
  // Destroying a joinable std::thread ends the program, and the thread still uses this object's
  // mutex and listener, so wait for it here.
  if (answerThread_.joinable()) answerThread_.join();
}

std::filesystem::path JsonLinesAnalyticsSdk::File() const { return file_.empty() ? Analytics::DefaultFile() : file_; }

TrackingAnswer JsonLinesAnalyticsSdk::AnswerSetting() {
  auto v = ServiceSettings::Find("trackingAuthorization", "PATHPAW_TRACKING_AUTHORIZATION");
  if (!v || *v == "denied") return TrackingAnswer::Denied;
  if (*v == "authorized") return TrackingAnswer::Authorized;
  if (*v == "restricted") return TrackingAnswer::Restricted;
  if (*v == "notDetermined") return TrackingAnswer::NotDetermined;
  Log::Warning("trackingAuthorization setting '" + *v + "' is not known; denied is used");
  return TrackingAnswer::Denied;
}

void JsonLinesAnalyticsSdk::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  JsonLinesFile(File()).Append({{"event", "initialize"}, {"time", NowMs()}});
  // Write stamps the time itself, so a queued event carries the time of initialisation, not the
  // time it was raised.
  for (const auto& [status, name] : queue_) Write(status, name);
  queue_.clear();
}

void JsonLinesAnalyticsSdk::RequestTrackingAuthorization(TrackingAuthorizationListener* listener) {
  {
    // The lock must end before the join below: an earlier answer thread needs this mutex to
    // finish. If that thread has not answered yet, it answers the new listener and clears the
    // pointer; the new thread then finds null and returns, so the listener hears one answer.
    std::lock_guard lock(listenerMutex_);
    listener_ = listener;
  }
  if (answerThread_.joinable()) answerThread_.join();
  // The platform's dialog answers later, off the main thread.
  answerThread_ = std::thread([this, answer = answer_] {
    // Held through the callback, which makes ForgetListener wait for an answer in progress. A
    // callback must therefore not call ForgetListener or RequestTrackingAuthorization, as both
    // lock this non-recursive mutex.
    std::lock_guard lock(listenerMutex_);
    if (!listener_) return;
    switch (answer) {
      case TrackingAnswer::NotDetermined: listener_->OnTrackingNotDetermined(); break;
      case TrackingAnswer::Restricted: listener_->OnTrackingRestricted(); break;
      case TrackingAnswer::Denied: listener_->OnTrackingDenied(); break;
      case TrackingAnswer::Authorized: listener_->OnTrackingAuthorized(); break;
    }
    listener_ = nullptr;
  });
}

void JsonLinesAnalyticsSdk::WaitForAnswer() {
  if (answerThread_.joinable()) answerThread_.join();
}

void JsonLinesAnalyticsSdk::ForgetListener(TrackingAuthorizationListener* listener) {
  std::lock_guard lock(listenerMutex_);
  if (listener_ == listener) listener_ = nullptr;
}

void JsonLinesAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
  if (initialized_) {
    Write(status, name);
    return;
  }
  // With 1000 events waiting, the oldest is dropped to make room for the new one.
  if (queue_.size() >= MaxQueued) queue_.pop_front();
  queue_.emplace_back(status, name);
}

void JsonLinesAnalyticsSdk::Write(ProgressionStatus status, const std::string& name) const {
  JsonLinesFile(File()).Append(
      {{"event", "progression"}, {"status", StatusName(status)}, {"name", name}, {"time", NowMs()}});
}

std::filesystem::path Analytics::DefaultFile() { return DataFolder::Path() / "analytics.jsonl"; }

AnalyticsSdk& Analytics::Sdk() {
  static NullAnalyticsSdk off;
  // Tested before the slot, which stays as it is: switching analytics on again brings back the
  // same SDK with its queue.
  if (!Enabled()) return off;
  auto& sdk = AnalyticsSlot();
  if (!sdk) sdk = std::make_unique<JsonLinesAnalyticsSdk>();
  return *sdk;
}

void Analytics::Install(std::unique_ptr<AnalyticsSdk> sdk) { AnalyticsSlot() = std::move(sdk); }
void Analytics::SetEnabled(bool enabled) { Enabled() = enabled; }
bool Analytics::enabled() { return Enabled(); }
bool Analytics::EnabledSetting() { return ServiceSettings::Flag("analytics", "PATHPAW_ANALYTICS", true); }

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
  Sdk().NewProgressionEvent(status, name);
}
