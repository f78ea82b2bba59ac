// One SNTP exchange against a fake server on 127.0.0.1: the request's
// worker thread start, the UDP round trip and the reply checks, and the
// watcher seeing the time in the next frame (the engine frames run bare).
//   bench_services   (build in Release); reports the median and p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/NtpRequest.h"
#include "tests/services/time/FakeNtpServer.h"

namespace {
class Host : public Behaviour {};

void BM_SntpExchange(benchmark::State& state) {
  FakeNtpServer server(0x7F000001, 0);
  std::atomic<bool> stop{false};
  std::thread serving([&] {
    while (!stop.load())
      if (auto r = server.Receive(20)) server.Reply(*r, NtpPacket::DateTime(std::chrono::seconds(1798113600)));
  });
  Engine engine;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    auto request = std::make_shared<NtpRequest>(std::vector<std::string>{server.host()}, server.port());
    request->GetNetworkTime(host, [&](NtpPacket::DateTime) { done = true; }, [] {}, 60000);
    while (!done) engine.RunFrame();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  stop = true;
  serving.join();
  NtpRequest::WaitForWorkers(std::chrono::seconds(5));
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_SntpExchange)->Iterations(2000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
