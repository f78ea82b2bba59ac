#include "game/services/NtpRequest.h"


#include <condition_variable>
#include <mutex>
#include <random>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/AesStringCipher.h"
#include "engine/platform/CipherBackend.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/NetworkSettings.h"
#include "engine/platform/TickCount.h"
#include "engine/platform/UdpSocket.h"
#include "game/services/NtpPacket.h"

namespace {
// How often a worker waiting for its reply looks at its abandon flag.
constexpr int kPollMs = 20;
constexpr int64_t kNoTime = INT64_MIN;

struct WorkerCount {
  std::mutex mutex;
  std::condition_variable ended;
  int live = 0;
  std::atomic<long long> started{0};
};
// Never destroyed: a worker let go while blocked may end after exit has begun.
WorkerCount& Workers() {
  static auto* w = new WorkerCount;
  return *w;
}

std::set<std::string>& KissedOffServers() {
  static std::set<std::string> s;
  return s;
}

uint64_t RandomFraction() {
  uint32_t r = 0;
  try {
    CipherBackend::Default().RandomBytes(reinterpret_cast<unsigned char*>(&r), sizeof r);
  } catch (const CipherError&) {
    r = static_cast<uint32_t>(std::random_device{}());
  }
  return r;
}
}  // namespace

// What the main thread and one worker share. The host name, port and our
// transmit timestamp are written before the worker starts; after that only
// the atomics change.
struct NtpRequest::Attempt {
  std::string host;
  uint16_t port = 123;
  uint64_t transmit = 0;
  std::atomic<int64_t> timeMs{kNoTime};  // written once by the worker
  std::atomic<bool> kissOfDeath{false};  // the server's answer was kiss-o'-death
  std::atomic<bool> abandoned{false};    // set by the main thread
  std::atomic<bool> finished{false};     // set by the worker as it ends
};

NtpRequest::NtpRequest() {
  const NetworkSettings s = NetworkSettings::Load();
  NTP_SERVER = s.ntpServers;
  port_ = s.ntpPort;
}

NtpRequest::NtpRequest(std::vector<std::string> servers, uint16_t port) : NTP_SERVER(std::move(servers)), port_(port) {}

NtpRequest::~NtpRequest() { CloseRequest(); }

RoutineHandle NtpRequest::GetNetworkTime(Behaviour* host, SucceededCallback succeeded, FailedCallback failed,
                                         int timeout) {
  if (threadRunning_ || !host) return {};
  timeout_ = timeout;
  retryCount_ = 0;
  ntpDateTime_.reset();
  asked_.clear();
  for (const auto& server : NTP_SERVER)
    if (!KissedOffServers().count(server)) asked_.push_back(server);
  if (asked_.empty()) {
    // No server to ask: the same report as servers that never answer,
    // without a worker to watch.
    return host->StartRoutine([](FailedCallback f) -> Routine {
      f();
      co_return;
    }(std::move(failed)));
  }
  _threadStart();
  return host->StartRoutine(WaitForRequest(shared_from_this(), std::move(succeeded), std::move(failed)));
}

void NtpRequest::_threadStart() {
  threadRunning_ = true;
  auto attempt = std::make_shared<Attempt>();
  attempt->host = asked_[static_cast<size_t>(retryCount_)];
  attempt->port = port_;
  // Our transmit timestamp comes back as the reply's originate timestamp;
  // random low bits make it a value no one else can guess.
  attempt->transmit = (NtpPacket::FromDateTime(DeviceClock::UtcNow()) & ~uint64_t{0xFFFFFFFF}) | RandomFraction();
  attempt_ = attempt;
  {
    std::lock_guard lock(Workers().mutex);
    ++Workers().live;
  }
  Workers().started.fetch_add(1);
  thread_ = std::thread(&NtpRequest::NetworkRequest, std::move(attempt));
}

void NtpRequest::NetworkRequest(std::shared_ptr<Attempt> a) {
  try {
    if (auto server = UdpSocket::ResolveIPv4(a->host, a->port); server && !a->abandoned.load()) {
      UdpSocket socket;
      socket.Connect(*server);
      socket.Send(NtpPacket::MakeRequest(a->transmit));
      uint8_t buffer[512];
      while (!a->abandoned.load()) {
        auto n = socket.Receive(buffer, kPollMs);
        if (!n) continue;
        // One reply per request: a reply that fails a check is no answer.
        const std::span<const uint8_t> reply(buffer, *n);
        if (auto t = NtpPacket::ReadReply(reply, a->transmit))
          a->timeMs.store(t->time_since_epoch().count());
        else if (NtpPacket::Check(reply, a->transmit) == NtpReplyCheck::KissOfDeath)
          a->kissOfDeath.store(true);
        break;
      }
    }
  } catch (const std::exception&) {
    // A DNS or socket failure is a server that does not answer.
  }
  a->finished.store(true);
  std::lock_guard lock(Workers().mutex);
  --Workers().live;
  Workers().ended.notify_all();
}

void NtpRequest::CloseRequest() {
  if (attempt_) attempt_->abandoned.store(true);
  if (thread_.joinable()) {
    // A finished worker is joined; one still blocked (in DNS or receive) is
    // let go: it holds its own share of the attempt and touches nothing else.
    if (attempt_ && attempt_->finished.load())
      thread_.join();
    else
      thread_.detach();
  }
  attempt_.reset();
}

Routine NtpRequest::WaitForRequest([[maybe_unused]] std::shared_ptr<NtpRequest> self, SucceededCallback succeeded,
                                   FailedCallback failed) {
  for (;;) {
    const int64_t start = TickCount::Milliseconds();
    bool noAnswer = false;
    for (;;) {
      if (attempt_) {
        if (const int64_t t = attempt_->timeMs.load(); t != kNoTime) {
          ntpDateTime_ = DateTime(std::chrono::milliseconds(t));
          break;
        }
        // Told to go away: no use waiting out the time-out.
        if (attempt_->kissOfDeath.load()) {
          const std::string& server = asked_[static_cast<size_t>(retryCount_)];
          const bool another = NTP_SERVER.size() > 1;
          if (another) KissedOffServers().insert(server);
          Log::Debug("time check: " + server + " answered kiss-o'-death" +
                     (another ? "; not asked again in this run" : ""));
          noAnswer = true;
          break;
        }
      }
      if (TickCount::Milliseconds() - start > timeout_) {
        noAnswer = true;
        break;
      }
      co_await NextFrame();
    }
    CloseRequest();
    threadRunning_ = false;
    if (noAnswer) {
      if (retryCount_ < static_cast<int>(asked_.size()) - 1) {
        ++retryCount_;
        _threadStart();
        continue;  // the next server, with its own start time and the same time-out
      }
      failed();
      co_return;
    }
    if (succeeded) succeeded(*ntpDateTime_);
    co_return;
  }
}

int NtpRequest::LiveWorkers() {
  std::lock_guard lock(Workers().mutex);
  return Workers().live;
}

long long NtpRequest::StartedWorkers() { return Workers().started.load(); }

bool NtpRequest::WaitForWorkers(std::chrono::milliseconds limit) {
  std::unique_lock lock(Workers().mutex);
  return Workers().ended.wait_for(lock, limit, [] { return Workers().live == 0; });
}

const std::set<std::string>& NtpRequest::KissedOff() { return KissedOffServers(); }

void NtpRequest::ForgetKissOfDeath() { KissedOffServers().clear(); }
