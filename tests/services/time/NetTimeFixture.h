#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/TickCount.h"
#include "game/services/NtpRequest.h"
#include "tests/services/time/FakeNtpServer.h"

// A bare engine on the manual clock, two fake servers, the millisecond tick
// and the device clock under the test's control, and the network reported
// reachable. Every worker must have ended when a test finishes.
class NetTimeFixture : public ::testing::Test {
 protected:
  using DateTime = NtpPacket::DateTime;
  using ms = std::chrono::milliseconds;

  NetTimeFixture() : servers(MakeServerPair()), primary(servers.first), fallback(servers.second) {
    // Workers of an earlier test have ended (checked there), so nothing
    // reads the environment while it changes.
    setenv("PATHPAW_NTP_SERVERS", (primary.host() + "," + fallback.host()).c_str(), 1);
    setenv("PATHPAW_NTP_PORT", std::to_string(primary.port()).c_str(), 1);
    unsetenv("PATHPAW_OFFLINE");
    engine = std::make_unique<Engine>();
    TickCount::SetSource([this] { return tick; });
    DeviceClock::SetSource([this] { return deviceNow; });
    Reachability::SetOverride(true);
    NtpRequest::ForgetKissOfDeath();
  }
  ~NetTimeFixture() override {
    engine.reset();  // stops the watchers, which lets their workers go
    EXPECT_TRUE(NtpRequest::WaitForWorkers(std::chrono::seconds(10))) << "a worker thread is still running";
    TickCount::SetSource({});
    DeviceClock::SetSource({});
    Reachability::SetOverride(std::nullopt);
    NtpRequest::ForgetKissOfDeath();
    unsetenv("PATHPAW_NTP_SERVERS");
    unsetenv("PATHPAW_NTP_PORT");
  }

  // Lets the workers that have their answer finish, then runs one frame.
  void SettleAndFrame() {
    ASSERT_TRUE(NtpRequest::WaitForWorkers(std::chrono::seconds(5)));
    engine->RunFrame();
  }
  // Ticks forward and runs one frame (a watcher looks once per frame).
  void TickAndFrame(int64_t milliseconds) {
    tick += milliseconds;
    engine->RunFrame();
  }
  FakeNtpServer::Request ReceiveAt(FakeNtpServer& server) {
    auto r = server.Receive();
    if (!r) ADD_FAILURE() << "no request reached " << server.host();
    return r.value_or(FakeNtpServer::Request{std::vector<uint8_t>(48, 0), {}});
  }

  // 2026-12-24 12:00:00 UTC.
  static DateTime At(int64_t unixSeconds = 1798113600) { return DateTime(std::chrono::seconds(unixSeconds)); }

  std::pair<FakeNtpServer, FakeNtpServer> servers;
  FakeNtpServer& primary;
  FakeNtpServer& fallback;
  std::unique_ptr<Engine> engine;
  int64_t tick = 1000000;
  DateTime deviceNow = At();
};
