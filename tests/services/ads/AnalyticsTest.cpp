/*
 * Checks the reporting side of the game: the bounded log file, the analytics queue, the
 * attribution connect, and the component that starts analytics and reports activations. The SDKs
 * write JSON lines into a temporary folder and the tests read those files back, so the order of
 * the lines is the order of the calls. Analytics, SocialSdk and AttributionSdk hold one installed
 * SDK for the whole process, and some settings come from environment variables; both are put back
 * after use so that a test does not depend on the one before.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/SocialSdk.h"
#include "game/services/AnalyticsInit.h"
#include "game/services/AttributionManager.h"
#include "tests/services/ads/AdFixture.h"

namespace {

// A file that does not exist reads as no lines, which lets callers count before anything was sent.
// A line that is not valid JSON makes parse throw and fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// A line without the field yields an empty string instead of being skipped, so results keep the
// position of their lines; an initialize line has no status and gives "".
std::vector<std::string> Field(const std::vector<nlohmann::json>& lines, const char* field) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.value(field, ""));
  return out;
}

using Strings = std::vector<std::string>;

TEST(JsonLinesFileTest, PastItsBoundTheFileIsRotatedKeepingOneOldFile) {
  TestContent dir;
  const auto file = dir.root() / "events.jsonl";
  // With a bound of 200 bytes, 100 lines of at least 26 characters rotate the file many times; the
  // second case passes the default bound with over 1.6 million characters.
  struct Case {
    std::uintmax_t maxBytes;
    size_t lineChars;
    int lines;
  } cases[] = {{200, 10, 100}, {JsonLinesFile::DefaultMaxBytes, 4000, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxBytes);
    std::filesystem::remove(file);
    JsonLinesFile out(file, c.maxBytes);
    std::filesystem::remove(out.rotated());
    for (int i = 0; i < c.lines; ++i) {
      ASSERT_TRUE(out.Append({{"n", i}, {"pad", std::string(c.lineChars, 'x')}}));
      // The bound holds after each line, so the file has to be rotated before a line that would
      // not fit is added.
      ASSERT_LE(std::filesystem::file_size(file), c.maxBytes);
    }
    ASSERT_TRUE(std::filesystem::exists(out.rotated()));
    EXPECT_LE(std::filesystem::file_size(out.rotated()), c.maxBytes);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
    // The newest lines are in the file, the ones before them in the old one, in order.
    auto old = ReadLines(out.rotated()), current = ReadLines(file);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["n"], c.lines - 1);
    // The last number in the old file and the first in the new one are neighbours, so nothing is
    // lost at the last rotation.
    EXPECT_EQ(old.back()["n"].get<int>() + 1, current.front()["n"].get<int>());
  }
}

TEST(AnalyticsSdkTest, EventsBeforeInitialisationAreKeptAndSentAtItInOrder) {
  TestContent dir;
  const auto file = dir.root() / "analytics.jsonl";
  JsonLinesAnalyticsSdk sdk(file);
  sdk.NewProgressionEvent(ProgressionStatus::Start, "Level_001");
  sdk.NewProgressionEvent(ProgressionStatus::Complete, "Level_001");
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is sent before initialisation";
  sdk.Initialize();
  sdk.NewProgressionEvent(ProgressionStatus::Fail, "Level_002");
  sdk.Initialize();  // once only
  const auto lines = ReadLines(file);
  EXPECT_EQ(Field(lines, "event"), (Strings{"initialize", "progression", "progression", "progression"}));
  EXPECT_EQ(Field(lines, "status"), (Strings{"", "start", "complete", "fail"}));
  EXPECT_EQ(Field(lines, "name"), (Strings{"", "Level_001", "Level_001", "Level_002"}));
}

TEST(AnalyticsSdkTest, TheWaitingQueueIsBoundedDroppingTheOldest) {
  TestContent dir;
  const auto file = dir.root() / "analytics.jsonl";
  JsonLinesAnalyticsSdk sdk(file);
  const int extra = 5;
  for (int i = 0; i < static_cast<int>(JsonLinesAnalyticsSdk::MaxQueued) + extra; ++i)
    sdk.NewProgressionEvent(ProgressionStatus::Start, "Level_" + std::to_string(i));
  EXPECT_EQ(sdk.queued(), JsonLinesAnalyticsSdk::MaxQueued);
  sdk.Initialize();
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), JsonLinesAnalyticsSdk::MaxQueued + 1);
  EXPECT_EQ(lines[1]["name"], "Level_" + std::to_string(extra));
}

TEST(AnalyticsSdkTest, SwitchedOffNothingIsWrittenOrKept) {
  TestContent dir;
  const auto file = dir.root() / "analytics.jsonl";
  Analytics::Install(std::make_unique<JsonLinesAnalyticsSdk>(file));
  Analytics::SetEnabled(false);
  Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level_001");
  // An Initialize while switched off must not use up the once-only start: the same call after
  // SetEnabled(true) still writes its line.
  Analytics::Sdk().Initialize();
  EXPECT_FALSE(std::filesystem::exists(file));
  Analytics::SetEnabled(true);
  Analytics::Sdk().Initialize();
  Analytics::NewProgressionEvent(ProgressionStatus::Complete, "Level_001");
  EXPECT_EQ(Field(ReadLines(file), "status"), (Strings{"", "complete"})) << "the dropped event stays dropped";
  Analytics::Install(nullptr);
}

TEST(AttributionSdkTest, AConnectCarriesTheKeysIdAndNeverTheKey) {
  TestContent dir;
  const auto file = dir.root() / "attribution.jsonl";
  const std::string key = "Q7M2ZK4P9XW1R8TB6N3VJ5HC0DLGEYAF";
  JsonLinesAttributionSdk(file).Connect(key);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(key), std::string::npos);
  EXPECT_EQ(Field(ReadLines(file), "keyId"), Strings{"c55c2bf0"}) << "the first 8 hex digits of its SHA-256";
}

// Records what AnalyticsInit asks of the analytics SDK.
class RecordingAnalytics : public AnalyticsSdk {
 public:
  void Initialize() override { ++initializations; }
  bool IsInitialized() const override { return initializations > 0; }
  // Stores who asked and gives no answer; the test plays the platform and calls the listener
  // itself.
  void RequestTrackingAuthorization(TrackingAuthorizationListener* l) override {
    ++requests;
    listener = l;
  }
  // The stored pointer stays as it is, so listener may be used only while the component that asked
  // still lives.
  void ForgetListener(TrackingAuthorizationListener*) override {}
  void NewProgressionEvent(ProgressionStatus, const std::string&) override {}
  int initializations = 0, requests = 0;
  TrackingAuthorizationListener* listener = nullptr;
};

class AnalyticsInitTest : public ::testing::Test {
 protected:
  AnalyticsInitTest() {
    ComponentRegistry::Register<AnalyticsInit>("AnalyticsInit");
    ComponentRegistry::Register<AttributionManager>("AttributionManager");
    auto a = std::make_unique<RecordingAnalytics>();
    analytics = a.get();
    Analytics::Install(std::move(a));
    SocialSdk::Install(std::make_unique<JsonLinesSocialSdk>(content.root() / "social.jsonl"));
    AttributionSdk::Install(std::make_unique<JsonLinesAttributionSdk>(content.root() / "attribution.jsonl"));
  }
  ~AnalyticsInitTest() override {
    Analytics::Install(nullptr);
    SocialSdk::Install(nullptr);
    AttributionSdk::Install(nullptr);
    unsetenv("PATHPAW_PLATFORM");
  }
  AnalyticsInit* Make(const char* platform) {
    // The platform is set before the components exist, so it is in force whenever they read it.
    setenv("PATHPAW_PLATFORM", platform, 1);
    GameObject* go = GameObject::Create("Services");
    go->AddComponent<AttributionManager>();
    return go->AddComponent<AnalyticsInit>();
  }
  Strings Social() { return Field(ReadLines(content.root() / "social.jsonl"), "event"); }
  size_t Connects() { return ReadLines(content.root() / "attribution.jsonl").size(); }

  // Declared before engine because the engine's options need its root, and members are built in
  // this order.
  AdContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  RecordingAnalytics* analytics = nullptr;
};

TEST_F(AnalyticsInitTest, OnAndroidAnalyticsStartsOnTheFirstFrameWithoutAnAuthorizationRequest) {
  Make("android");
  EXPECT_EQ(analytics->initializations, 0);
  engine.RunFrame();
  EXPECT_EQ(analytics->initializations, 1);
  EXPECT_EQ(analytics->requests, 0);
  engine.RunFrames(3);
  EXPECT_EQ(analytics->initializations, 1);
}

TEST_F(AnalyticsInitTest, OnIosAnyAnswerFromAnotherThreadStartsAnalyticsOneFrameLater) {
  using Answer = void (TrackingAuthorizationListener::*)();
  const Answer answers[] = {&TrackingAuthorizationListener::OnTrackingDenied,
                            &TrackingAuthorizationListener::OnTrackingRestricted,
                            &TrackingAuthorizationListener::OnTrackingNotDetermined,
                            &TrackingAuthorizationListener::OnTrackingAuthorized};
  // The recorder's counters run on over the four rounds, so each compares with the value at its
  // start.
  for (Answer answer : answers) {
    AnalyticsInit* init = Make("ios");
    const int before = analytics->initializations;
    engine.RunFrames(5);
    EXPECT_EQ(analytics->listener, init);
    EXPECT_EQ(analytics->initializations, before) << "waits for the answer";
    std::thread platform([&] { (analytics->listener->*answer)(); });
    // Joining first means the answer has been given for certain and that the main thread reads the
    // counter without a race.
    platform.join();
    EXPECT_EQ(analytics->initializations, before) << "the answer only sets a flag";
    engine.RunFrame();
    EXPECT_EQ(analytics->initializations, before + 1);
    engine.RunFrames(2);
    EXPECT_EQ(analytics->initializations, before + 1);
    Object::DestroyImmediate(init->gameObject());
  }
}

TEST_F(AnalyticsInitTest, EachReturnFromTheBackgroundSendsOneActivationAndOneConnect) {
  Make("android");
  engine.RunFrame();
  EXPECT_EQ(Social(), (Strings{"initialize", "activate_app"}));
  EXPECT_EQ(Connects(), 1u);
  // The start leaves 2 social lines and 1 connect. For i = 1 the pause keeps 2, the return makes 3
  // lines and 2 connects; each further round adds one of both.
  for (int i = 1; i <= 3; ++i) {
    engine.SetPaused(true);
    EXPECT_EQ(Social().size(), static_cast<size_t>(i + 1)) << "going away sends nothing";
    engine.SetPaused(false);
    EXPECT_EQ(Social().size(), static_cast<size_t>(i + 2));
    EXPECT_EQ(Social().back(), "activate_app");
    EXPECT_EQ(Connects(), static_cast<size_t>(i + 1));
  }
}

TEST_F(AnalyticsInitTest, TheDesktopAnswerComesOnItsOwnThreadAndStartsAnalytics) {
  const auto file = content.root() / "analytics.jsonl";
  // Even a refusal starts analytics, and the event sent below beforehand waits in the queue until
  // then.
  auto owned = std::make_unique<JsonLinesAnalyticsSdk>(file, TrackingAnswer::Denied);
  JsonLinesAnalyticsSdk* sdk = owned.get();
  Analytics::Install(std::move(owned));
  analytics = nullptr;
  Make("ios");
  Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level_001");
  engine.RunFrame();
  // The answer may land before or after this frame's Update; either way the
  // next frame on the main thread has started analytics.
  sdk->WaitForAnswer();
  engine.RunFrame();
  ASSERT_TRUE(sdk->IsInitialized());
  EXPECT_EQ(Field(ReadLines(file), "event"), (Strings{"initialize", "progression"}));
}

TEST_F(AnalyticsInitTest, AMalformedAttributionKeyIsLoggedWithoutItsValueAndNothingConnects) {
  // Wrong in turn are the length (none, then 31), the case of the letters, and a dash among 32
  // characters.
  for (const char* key : {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "abcdefghijklmnopqrstuvwxyz012345",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-"}) {
    SCOPED_TRACE(key);
    Log::Clear();
    setenv("PATHPAW_ATTRIBUTION_KEY", *key ? key : " ", 1);
    GameObject* go = GameObject::Create("Attribution");
    go->AddComponent<AttributionManager>();
    engine.RunFrame();
    // Calling it by hand as well shows that a direct connect is refused too, not just the one at
    // start-up.
    go->GetComponent<AttributionManager>()->AttributionConnect();
    EXPECT_FALSE(std::filesystem::exists(content.root() / "attribution.jsonl"));
    EXPECT_TRUE(Log::Contains(
        "attribution off: the attribution key setting (attributionKey) is missing or not 32 upper-case letters and "
        "digits"));
    if (*key) {
      for (const auto& e : Log::Recent()) EXPECT_EQ(e.text.find(key), std::string::npos) << e.text;
    }
    Object::DestroyImmediate(go);
  }
  // Without the variable a well-formed key comes from elsewhere, so the log names its id and one
  // connect is written.
  unsetenv("PATHPAW_ATTRIBUTION_KEY");
  GameObject* go = GameObject::Create("Attribution");
  go->AddComponent<AttributionManager>();
  engine.RunFrame();
  EXPECT_TRUE(Log::Contains("attribution key 5d854a6b"));
  EXPECT_EQ(Connects(), 1u);
}

}  // namespace
