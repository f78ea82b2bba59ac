/*
 * Checks how vibration requests reach the Android host, using a fake that records calls,
 * vibrations and handle releases. The first tests call the native helpers directly, for the
 * mapping by API level, for failures and for the screen and clock queries. The last goes through
 * the vibration manager, whose on/off setting decides whether the host is called at all. In the
 * direct tests every handle taken from the host has to be given back exactly once, also when a
 * call fails halfway.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/FakeAndroidHost.h"
#include "game/audio/NativeUtils.h"
#include "game/audio/SoundModule.h"
#include "game/audio/VibrationManager.h"
#include "game/data/VeltaStorageManager.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestContent.h"

namespace {
// Installs a fake host for the test's life.
class FakeHostTest : public ::testing::Test {
 protected:
  FakeHostTest() {
    auto h = std::make_unique<FakeAndroidHost>();
    host = h.get();
    previous = HostBridge::Install(std::move(h));
  }
  ~FakeHostTest() override { HostBridge::Install(std::move(previous)); }
  // Checks both sides of the balance: no handle left open and none released twice.
  void ExpectAllReleased() {
    EXPECT_EQ(host->openHandles(), 0u);
    EXPECT_EQ(host->doubleReleases, 0);
  }
  FakeAndroidHost* host = nullptr;
  std::unique_ptr<HostBridge> previous;
};

using VibrationMappingTest = FakeHostTest;

TEST_F(VibrationMappingTest, SixPatternsMapByApiLevel) {
  const VibrationType patterns[] = {VibrationType::Once,         VibrationType::OnceStrong, VibrationType::OnceWeak,
                                    VibrationType::DoubleStrong, VibrationType::DoubleWeak, VibrationType::Triple};
  // The rows sit on both sides of the two changes, 25 against 26 and 28 against 29. Below 26 a
  // plain duration is sent, from 26 a one-shot effect with amplitude -1. From 29 the first four
  // patterns use predefined effects, while DoubleWeak and Triple remain one-shots of 100 and 200
  // ms.
  struct Row {
    int api;
    std::vector<std::string> expected;  // in the order of patterns
  } rows[] = {
      {25, {"vibrate 20", "vibrate 50", "vibrate 10", "vibrate 80", "vibrate 100", "vibrate 200"}},
      {26, {"oneshot 20 -1", "oneshot 50 -1", "oneshot 10 -1", "oneshot 80 -1", "oneshot 100 -1", "oneshot 200 -1"}},
      {28, {"oneshot 20 -1", "oneshot 50 -1", "oneshot 10 -1", "oneshot 80 -1", "oneshot 100 -1", "oneshot 200 -1"}},
      {29, {"predefined 0", "predefined 5", "predefined 2", "predefined 1", "oneshot 100 -1", "oneshot 200 -1"}},
      {34, {"predefined 0", "predefined 5", "predefined 2", "predefined 1", "oneshot 100 -1", "oneshot 200 -1"}},
  };
  for (const auto& row : rows) {
    host->apiLevel = row.api;
    host->vibrations.clear();
    for (auto p : patterns) NativeUtils::PlayVibration(p);
    EXPECT_EQ(host->vibrations, row.expected) << "API " << row.api;
    ExpectAllReleased();
  }
}

TEST_F(VibrationMappingTest, NoneAndUnknownValuesMakeNoCall) {
  NativeUtils::PlayVibration(VibrationType::None);
  NativeUtils::PlayVibration(static_cast<VibrationType>(7));
  // All calls are checked, not just vibrations, so even a query to the host would fail this.
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(VibrationMappingTest, BridgeFailuresPropagateAfterReleasingTheHandles) {
  struct Case {
    const char* what;
    std::function<void(FakeAndroidHost&)> setup;
  } cases[] = {
      {"no vibrator service", [](FakeAndroidHost& h) { h.hasVibrator = false; }},
      {"no activity", [](FakeAndroidHost& h) { h.hasActivity = false; }},
      {"no SDK_INT", [](FakeAndroidHost& h) { h.missing.insert("android.os.Build$VERSION.SDK_INT"); }},
      {"no effect field", [](FakeAndroidHost& h) { h.missing.insert("android.os.VibrationEffect.EFFECT_CLICK"); }},
      {"vibrate throws", [](FakeAndroidHost& h) { h.missing.insert("vibrate"); }},
  };
  for (const auto& c : cases) {
    // Assigning a new host over the installed one resets its switches, records and counters
    // between cases, while the bridge and the host pointer go on referring to the same object.
    FakeAndroidHost fresh;
    *host = fresh;
    c.setup(*host);
    EXPECT_THROW(NativeUtils::PlayVibrationOnce(), HostError) << c.what;
    // At least one handle must have been taken and released before the failure, otherwise the
    // balance check would pass without proving anything.
    EXPECT_GT(host->releases, 0) << c.what;
    ExpectAllReleased();
    EXPECT_TRUE(host->vibrations.empty()) << c.what;
  }
}

TEST_F(VibrationMappingTest, HostCallsTruncateAndAnswerZeroOnFailure) {
  // The fractions tell truncation from rounding: 1080.9 gives 1080, and -3.7 gives -3 where a
  // floor would give -4. The clock turns 1999 ms into 1 whole second.
  host->widthPixels = 1080.9f;
  host->heightPixels = -3.7f;
  host->uptimeMs = 1999;
  EXPECT_EQ(NativeUtils::getWidth(), 1080);
  EXPECT_EQ(NativeUtils::getHeight(), -3) << "toward zero";
  EXPECT_EQ(NativeUtils::getPointWidth(), 411);
  EXPECT_EQ(NativeUtils::systemClockTime(), 1);
  NativeUtils::forceOrientationLandscape();
  EXPECT_NE(std::find(host->calls.begin(), host->calls.end(), "Call activity.forceOrientationLandscape()"),
            host->calls.end());
  ExpectAllReleased();
  // Without an activity these helpers answer zero or do nothing, unlike the vibration calls above,
  // which let the HostError through.
  host->hasActivity = false;
  EXPECT_EQ(NativeUtils::getWidth(), 0);
  EXPECT_EQ(NativeUtils::systemClockTime(), 0);
  EXPECT_NO_THROW(NativeUtils::forceOrientationPortrait());
  ExpectAllReleased();
  host->hasActivity = true;
  host->apiLevel = 31;
  EXPECT_EQ(NativeUtils::getAndroidApiLevel(), 31);
}

// The base class installs the fake host before the engine member is built and restores the earlier
// one after the engine is gone.
class VibrationManagerTest : public FakeHostTest {
 protected:
  VibrationManagerTest() {
    content.Write("settings/build.json", R"({"scenes": ["Main"]})");
    content.Write("Scenes/Main.json", R"({"objects": []})");
    RegisterSoundComponents();
    engine.Boot();
  }
  VibrationManager* NewManager() { return GameObject::Create("Vibration")->AddComponent<VibrationManager>(); }
  audiotest::DataDir data;
  TestContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
};

TEST_F(VibrationManagerTest, OnWhenAbsentSavedOffMakesNoHostCallAndSetterIsForgotten) {
  VibrationManager* vm = NewManager();
  EXPECT_TRUE(vm->IsEnable());
  vm->PlayVibration(VibrationType::Once);
  EXPECT_EQ(host->vibrations.size(), 1u);

  // The setter changes only the live manager. The next one reads storage, finds nothing saved and
  // starts switched on.
  vm->SetIsEnable(false);
  vm->PlayVibrationTriple();
  EXPECT_EQ(host->vibrations.size(), 1u);
  Object::DestroyImmediate(vm->gameObject());
  vm = NewManager();
  EXPECT_TRUE(vm->IsEnable()) << "the setter does not save";

  vm->SaveEnable(false);
  host->calls.clear();
  // The range runs through every value from 0 to 7, so no pattern can slip past the switch.
  for (int t = 0; t <= 7; ++t) vm->PlayVibration(static_cast<VibrationType>(t));
  vm->PlayVibrationOnceStrong();
  EXPECT_TRUE(host->calls.empty()) << "no host call at all while off";
  Object::DestroyImmediate(vm->gameObject());
  // The reset drops the values held in memory, so the new manager has to read the saved false from
  // the file.
  VeltaStorageManager::Reset();
  EXPECT_FALSE(NewManager()->IsEnable()) << "kept in Settings_Data";
}
}  // namespace
