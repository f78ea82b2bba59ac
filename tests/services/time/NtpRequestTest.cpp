/*
 * Runs single network time exchanges against two fake servers, with the clock and the frames moved
 * by the tests themselves. A test starts a request, receives its packet at a fake server, then
 * answers, damages the answer or stays silent, and lets frames pass so that the watcher routine
 * can report through one of two callbacks. Those callbacks write to times and failures, which the
 * tests compare. A packet has to be received before it can be answered, because a reply is built
 * from the request it belongs to. Time-outs pass when a test ticks the clock.
 */
#include "game/services/NtpRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/services/time/NetTimeFixture.h"

namespace {

class Host : public Behaviour {};

class NtpRequestTest : public NetTimeFixture {
 protected:
  NtpRequestTest() { host = GameObject::Create("Host")->AddComponent<Host>(); }

  // The primary is listed first and is therefore asked first; both servers are reached at the
  // primary's port and differ by host. The callbacks append and count instead of setting a flag,
  // so an outcome reported twice would show.
  RoutineHandle Start(int timeout = 3000) {
    request = std::make_shared<NtpRequest>(std::vector<std::string>{primary.host(), fallback.host()}, primary.port());
    watcher = request->GetNetworkTime(
        host, [this](DateTime t) { times.push_back(t); }, [this] { ++failures; }, timeout);
    return watcher;
  }
  bool Watching() const { return engine->routines().IsRunning(watcher); }

  Host* host = nullptr;
  // Shared ownership matters here: the watcher holds a reference of its own, so a test can reset
  // this one while an exchange is still under way.
  std::shared_ptr<NtpRequest> request;
  RoutineHandle watcher;
  std::vector<DateTime> times;
  int failures = 0;
};

TEST_F(NtpRequestTest, CorrectReplyGivesTheServersTime) {
  ASSERT_TRUE(Start());
  const auto req = ReceiveAt(primary);
  EXPECT_EQ(req.bytes.size(), 48u);
  // In binary 0x1B is 00 011 011: leap indicator 0, version 3, mode 3 (client).
  EXPECT_EQ(req.bytes[0], 0x1B);
  EXPECT_NE(req.transmit(), 0u) << "the originate check needs a transmit timestamp of ours";
  // The extra 123 ms keep the server's time apart from At(), so a result taken from the local
  // clock would fail the comparison.
  const DateTime t = At() + ms(123);
  primary.Reply(req, t);
  SettleAndFrame();
  EXPECT_EQ(times, std::vector<DateTime>{t});
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(Watching());
  EXPECT_EQ(request->ntpDateTime(), t);
  EXPECT_FALSE(request->threadRunning());
}

TEST_F(NtpRequestTest, SilentPrimaryThenFallbackAfterExactlyOneTimeOut) {
  ASSERT_TRUE(Start(3000));
  ReceiveAt(primary);  // and never answered
  TickAndFrame(3000);  // at the time-out: still waiting
  EXPECT_EQ(request->retryCount(), 0);
  // With this millisecond 3001 have passed. Elapsed time has to exceed the time-out, not just
  // reach it, before the fallback is tried.
  TickAndFrame(1);
  EXPECT_EQ(request->retryCount(), 1);
  const DateTime t = At() + ms(7);
  fallback.Reply(ReceiveAt(fallback), t);
  SettleAndFrame();
  EXPECT_EQ(times, std::vector<DateTime>{t});
  EXPECT_EQ(failures, 0);
}

TEST_F(NtpRequestTest, BothSilentFailsAfterTwoTimeOuts) {
  ASSERT_TRUE(Start(500));
  ReceiveAt(primary);
  TickAndFrame(501);
  ReceiveAt(fallback);
  // The second attempt counts from its own start: 500 ms only reach its limit, and the one after
  // them ends the request. The 501 ms of the first attempt are not carried over.
  TickAndFrame(500);
  EXPECT_EQ(failures, 0);
  TickAndFrame(1);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(times.empty());
  EXPECT_FALSE(Watching());
  // Nothing more happens later.
  TickAndFrame(100000);
  EXPECT_EQ(failures, 1);
}

TEST_F(NtpRequestTest, EachInvalidReplyIsNoAnswer) {
  using Edit = std::function<void(std::vector<uint8_t>&, uint64_t sent)>;
  // Each edit spoils one property of an otherwise valid reply, so a failing case points at a
  // single check.
  struct Case {
    const char* name;
    // The second argument is the request's transmit timestamp, which a genuine reply echoes as its
    // originate. The first byte keeps the mode in bits 0 to 2, the version in bits 3 to 5 and the
    // leap indicator in bits 6 and 7, so an edit clears its own field with a mask before writing
    // it. Leap indicator 3 sets both of its bits and needs no mask.
    Edit edit;
  } cases[] = {
      {"47 bytes", [](auto& p, auto) { p.resize(47); }},
      {"client mode", [](auto& p, auto) { p[0] = (p[0] & ~7) | 3; }},
      {"version 4", [](auto& p, auto) { p[0] = (p[0] & ~(7 << 3)) | (4 << 3); }},
      {"leap indicator 3", [](auto& p, auto) { p[0] |= 3 << 6; }},
      {"stratum 16", [](auto& p, auto) { p[1] = 16; }},
      {"transmit zero", [](auto& p, auto) { NtpPacket::WriteTimestamp(p, NtpPacket::TransmitOffset, 0); }},
      {"originate zero", [](auto& p, auto) { NtpPacket::WriteTimestamp(p, NtpPacket::OriginateOffset, 0); }},
      {"originate of another request",
       [](auto& p, uint64_t sent) { NtpPacket::WriteTimestamp(p, NtpPacket::OriginateOffset, sent ^ 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    times.clear();
    failures = 0;
    ASSERT_TRUE(Start());
    const auto req = ReceiveAt(primary);
    auto bad = FakeNtpServer::ValidReply(req, At() - ms(1000));
    c.edit(bad, req.transmit());
    primary.Send(req, bad);
    SettleAndFrame();  // the worker has read it and ended
    EXPECT_TRUE(times.empty());
    EXPECT_EQ(request->retryCount(), 0) << "the watcher waits for its time-out as for silence";
    TickAndFrame(3001);
    const DateTime good = At() + ms(5);
    fallback.Reply(ReceiveAt(fallback), good);
    SettleAndFrame();
    EXPECT_EQ(times, std::vector<DateTime>{good});
    EXPECT_EQ(failures, 0);
  }
}

TEST_F(NtpRequestTest, KissOfDeathMovesOnAtOnceAndIsNotAskedAgainWhileAnotherIsConfigured) {
  struct Case {
    const char* name;
    bool withFallback;   // false: the primary is the only server configured
    bool fallbackKisses;
    bool firstSucceeds;
    // A kiss rules a server out only while another one is configured. That is why the lone primary
    // is asked again, while two servers that both kissed leave nobody to ask.
    FakeNtpServer* nextAsks;  // the first server of the next request; null: none
  } cases[] = {
      {"primary kisses, fallback answers", true, false, true, &fallback},
      {"both kiss", true, true, false, nullptr},
      {"the only server kisses", false, false, false, &primary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Kisses are remembered across request objects. Without this call the second case would begin
    // with the primary already ruled out by the first, and the wait for its packet would fail.
    NtpRequest::ForgetKissOfDeath();
    times.clear();
    failures = 0;
    std::vector<std::string> configured{primary.host()};
    if (c.withFallback) configured.push_back(fallback.host());
    // Called twice in a case with the same server list: once for the exchange that meets the kiss,
    // and once for the next request, which must remember it.
    const auto make = [&] {
      request = std::make_shared<NtpRequest>(configured, primary.port());
      watcher = request->GetNetworkTime(
          host, [this](DateTime t) { times.push_back(t); }, [this] { ++failures; }, 3000);
    };
    make();
    const auto first = ReceiveAt(primary);
    primary.Send(first, FakeNtpServer::KissOfDeath(first));
    SettleAndFrame();  // no tick: the time-out is not waited for
    if (c.withFallback) {
      EXPECT_EQ(request->retryCount(), 1);
      const auto second = ReceiveAt(fallback);
      if (c.fallbackKisses)
        fallback.Send(second, FakeNtpServer::KissOfDeath(second));
      else
        fallback.Reply(second, At());
      SettleAndFrame();
    }
    EXPECT_EQ(times.size(), c.firstSucceeds ? 1u : 0u);
    EXPECT_EQ(failures, c.firstSucceeds ? 0 : 1);
    EXPECT_FALSE(Watching());

    // The next request of the run.
    times.clear();
    failures = 0;
    // The counter runs on across requests, so the check below compares it with this starting
    // value.
    const long long started = NtpRequest::StartedWorkers();
    make();
    if (c.nextAsks) {
      c.nextAsks->Reply(ReceiveAt(*c.nextAsks), At());
      SettleAndFrame();
      EXPECT_EQ(times.size(), 1u);
    }
    // The request has ended: whatever it sent has arrived.
    for (FakeNtpServer* s : {&primary, &fallback})
      if (s != c.nextAsks) {
        EXPECT_FALSE(s->Receive(0)) << s->host() << " is asked again";
      }
    if (!c.nextAsks) {
      EXPECT_EQ(NtpRequest::StartedWorkers(), started) << "no server is left to ask";
      EXPECT_EQ(failures, 1);
    }
  }
}

TEST_F(NtpRequestTest, ReplyFromAnotherAddressIsNotSeen) {
  ASSERT_TRUE(Start());
  const auto req = ReceiveAt(primary);
  // The fallback answers the primary's request: a connected socket drops it.
  fallback.Reply(req, At() - ms(60000));
  // The stray reply was 60 s behind this time, so accepting it would put a different value into
  // times.
  const DateTime t = At();
  primary.Reply(req, t);
  SettleAndFrame();
  EXPECT_EQ(times, std::vector<DateTime>{t});
}

TEST_F(NtpRequestTest, LateReplyAfterTheTimeOutIsNotTakenByTheNextAttempt) {
  ASSERT_TRUE(Start());
  const auto first = ReceiveAt(primary);
  TickAndFrame(3001);
  const auto second = ReceiveAt(fallback);
  // The primary's answer arrives after its time-out, and the fallback
  // replays it to the new socket.
  const auto late = FakeNtpServer::ValidReply(first, At());
  primary.Send(first, late);
  // This copy comes from the fallback's own address, so the connected socket lets it through. What
  // gives it away is its originate timestamp, which belongs to the first request and not to the
  // second.
  fallback.Send(second, late);
  SettleAndFrame();
  EXPECT_TRUE(times.empty());
  // The replay counted as silence, so the second attempt runs out as well, and with both servers
  // used up the request fails.
  TickAndFrame(3001);
  EXPECT_TRUE(times.empty());
  EXPECT_EQ(failures, 1);
}

TEST_F(NtpRequestTest, SocketErrorEndsTheWorkerAndTheWatcherWaitsItsTimeOut) {
  // Nothing listens on 127.0.0.3 at this port: the kernel answers "port unreachable".
  request = std::make_shared<NtpRequest>(std::vector<std::string>{"127.0.0.3", fallback.host()}, primary.port());
  watcher = request->GetNetworkTime(host, [this](DateTime t) { times.push_back(t); }, [this] { ++failures; }, 3000);
  SettleAndFrame();
  // The worker is already gone, yet no retry has begun. Unlike a kiss of death, a socket error
  // does not shorten the wait.
  EXPECT_EQ(request->retryCount(), 0);
  EXPECT_TRUE(Watching());
  TickAndFrame(3001);
  fallback.Reply(ReceiveAt(fallback), At());
  SettleAndFrame();
  EXPECT_EQ(times, std::vector<DateTime>{At()});
}

TEST_F(NtpRequestTest, SecondRequestWhileTheWorkerRunsChangesNothing) {
  ASSERT_TRUE(Start(3000));
  const auto req = ReceiveAt(primary);
  const long long started = NtpRequest::StartedWorkers();
  // Both callbacks of the refused call count as failures, so calling either would be noticed. The
  // odd time-out of 99 would likewise show in timeout() if the call had overwritten the running
  // request's settings.
  EXPECT_FALSE(request->GetNetworkTime(host, [this](DateTime) { ++failures; }, [this] { ++failures; }, 99));
  EXPECT_EQ(request->timeout(), 3000);
  EXPECT_EQ(NtpRequest::StartedWorkers(), started);
  primary.Reply(req, At());
  SettleAndFrame();
  EXPECT_EQ(times.size(), 1u);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(primary.Receive(0)) << "the refused call sent nothing";
}

TEST_F(NtpRequestTest, DestroyedHostLetsTheWorkerGo) {
  ASSERT_TRUE(Start());
  ReceiveAt(primary);
  request.reset();  // the watcher is the last owner now
  Object::DestroyImmediate(host->gameObject());
  // The clock is not ticked here, so the time-out cannot be what ends the worker. Destroying the
  // host stops the watcher and with it the last reference to the request.
  EXPECT_TRUE(NtpRequest::WaitForWorkers(std::chrono::seconds(5)));
  EXPECT_TRUE(times.empty());
  EXPECT_EQ(failures, 0);
}
}  // namespace
