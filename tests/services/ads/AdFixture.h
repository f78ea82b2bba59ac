#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ManualAdNetwork.h"
#include "game/services/AdManager.h"
#include "tests/support/TestContent.h"

// How a test's network events reach the manager: on the test's thread, or
// from a thread of their own, as a real SDK sends them.
enum class Delivery { Direct, OtherThread };

inline std::string DeliveryName(const ::testing::TestParamInfo<Delivery>& info) {
  return info.param == Delivery::Direct ? "Direct" : "OtherThread";
}

struct AdContent : TestContent {
  AdContent() {
    Write("settings/build.json", R"({"scenes": []})");
    Write("settings/keys.json", R"({"adAppKey": "0a1b2c3d4", "attributionKey": "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"})");
  }
};

// An engine on the manual clock with a hand-driven ad network installed and
// a valid application key in its settings.
class AdFixture : public ::testing::TestWithParam<Delivery> {
 protected:
  AdFixture() {
    ComponentRegistry::Register<AdManager>("AdManager");
    auto n = std::make_unique<ManualAdNetwork>();
    net = n.get();
    AdNetwork::Install(std::move(n));
  }
  ~AdFixture() override {
    if (ads) Object::DestroyImmediate(ads->gameObject());
    AdNetwork::Install(nullptr);
    Time::SetTimeScale(1.0f);
  }

  void WriteKey(const std::string& key) {
    content.Write("settings/keys.json", "{\"adAppKey\": \"" + key + "\"}");
  }
  // A manager made now and taken through its first frame.
  AdManager* Make() {
    ads = GameObject::Create("Ads")->AddComponent<AdManager>();
    engine.RunFrame();
    return ads;
  }
  void Deliver(const std::function<void()>& event) {
    if (GetParam() == Delivery::Direct) {
      event();
    } else {
      std::thread t(event);
      t.join();
    }
  }
  void Frames(int n) { engine.RunFrames(n); }
  void AdvanceSeconds(double s) { static_cast<ManualClock&>(engine.clock()).Advance(s); }

  AdContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  ManualAdNetwork* net = nullptr;
  AdManager* ads = nullptr;
};
