#include "game/services/ResolutionAdjustment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/data/LocalCacheManager.h"
#include "game/data/VeltaStorageManager.h"
#include "tests/platform/TempFolder.h"

namespace {
using RA = ResolutionAdjustment;

// A new run: its own data folder, nothing cached, nothing applied yet.
class ResolutionAdjustmentTest : public ::testing::Test {
 protected:
  ResolutionAdjustmentTest() {
    setenv("PATHPAW_DATA_DIR", data.path().c_str(), 1);
    NewRun();
  }
  ~ResolutionAdjustmentTest() override {
    // Components change the screen and the stored rate as they go, so the engine is closed before
    // the shared state is cleared.
    engine.reset();
    NewRun();
    Screen::Reset();
  }
  static void NewRun() {
    VeltaStorageManager::Reset();
    LocalCacheManager::Clear();
    RA::isLoadedRate = false;
  }
  // An engine at frameSeconds per frame; with a renderer (540 x 960 headless) or without.
  void Open(double frameSeconds, bool renderer = true) {
    engine.reset();
    auto c = std::make_unique<ManualClock>(frameSeconds);
    clock = c.get();
    engine = std::make_unique<Engine>(EngineOptions{{}, std::move(c)});
    if (renderer) {
      RegisterRenderComponents();
      WindowOptions o;
      o.headless = true;
      engine->AddSystem<RenderSystem>(o);
    }
  }
  RA* Add(bool loadOnly = false) {
    auto* ra = GameObject::Create("Resolution")->AddComponent<RA>();
    ra->isLoadOnly = loadOnly;
    return ra;
  }
  static void StoreRate(float rate) {
    VeltaStorageManager::Save<float>(VeltaStorageFilename::Settings_Data, RA::SavedRateTag, rate);
  }
  // A result of -1 means that nothing is stored, as a real factor is positive.
  static float StoredRate() {
    VeltaStorageManager::Reset();  // read the file, as the next launch would
    return VeltaStorageManager::LoadOrDefault<float>(VeltaStorageFilename::Settings_Data, RA::SavedRateTag, -1.0f);
  }
  // Runs frames until the component's measurement has ended.
  void Measure(RA* ra) {
    engine->RunFrame();
    ASSERT_TRUE(ra->measuring());
    // The limit of 1000 frames turns a measurement that never ends into a failed check.
    for (int i = 0; i < 1000 && ra->measuring(); ++i) engine->RunFrame();
    ASSERT_FALSE(ra->measuring());
  }

  TempFolder data;
  std::unique_ptr<Engine> engine;
  ManualClock* clock = nullptr;
};

TEST_F(ResolutionAdjustmentTest, SlowMedianLowersTheResolutionWhenTheSceneGoes) {
  // At 40 frames per second 540 x 960 times 0.8 gives 432 x 768. The last case applies 0.8 again:
  // 345.6 x 614.4 loses its fractions and the stored factor becomes 0.64.
  struct Case {
    double frameSeconds;
    float storedBefore;  // 0: none
    int width, height;   // after the component is gone
    float storedAfter;   // -1: none
  } cases[] = {
      {1.0 / 40, 0.0f, 432, 768, 0.8f},
      {1.0 / 50, 0.0f, 540, 960, -1.0f},  // exactly 50 per second is fast enough
      {1.0 / 60, 0.0f, 540, 960, -1.0f},
      {1.0 / 40, 0.8f, 345, 614, 0.64f},  // 432 x 768 from the start, then 80 % of that
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameSeconds);
    NewRun();
    // NewRun forgets only what is in memory, so the file of the round before is deleted here.
    std::filesystem::remove_all(data.path() / "Settings_Data.velta");
    if (c.storedBefore > 0) StoreRate(c.storedBefore);
    Open(c.frameSeconds);
    RA* ra = Add();
    Measure(ra);
    EXPECT_EQ(ra->downResolution, c.storedAfter > 0);
    const int playW = Screen::width(), playH = Screen::height();
    engine->RunFrames(5);
    EXPECT_EQ(Screen::width(), playW) << "nothing changes during play";
    EXPECT_EQ(Screen::height(), playH);
    Object::DestroyImmediate(ra->gameObject());
    EXPECT_EQ(Screen::width(), c.width);
    EXPECT_EQ(Screen::height(), c.height);
    EXPECT_FLOAT_EQ(StoredRate(), c.storedAfter);
  }
}

// Stage after stage in one run, each too slow: one 80 % step each, and the
// stored factor always describes the resolution the run ends at.
TEST_F(ResolutionAdjustmentTest, EachSlowStageOfARunLowersByOneStep) {
  struct Step {
    int width, height;
    float stored;
  };
  struct Case {
    float storedBefore;  // 0: none
    std::vector<Step> afterStage;
  } cases[] = {
      {0.0f, {{432, 768, 0.8f}, {345, 614, 0.64f}, {276, 491, 0.512f}}},
      // Applied at the first stage's start, then a step per stage down to the halves.
      {0.8f, {{345, 614, 0.64f}, {276, 491, 0.512f}, {270, 480, 0.4096f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedBefore);
    NewRun();
    std::filesystem::remove_all(data.path() / "Settings_Data.velta");
    if (c.storedBefore > 0) StoreRate(c.storedBefore);
    Open(1.0 / 40);
    for (size_t stage = 0; stage < c.afterStage.size(); ++stage) {
      SCOPED_TRACE(stage);
      RA* ra = Add();
      Measure(ra);
      ASSERT_TRUE(ra->downResolution);
      Object::DestroyImmediate(ra->gameObject());
      const Step& want = c.afterStage[stage];
      EXPECT_EQ(Screen::width(), want.width);
      EXPECT_EQ(Screen::height(), want.height);
      EXPECT_FLOAT_EQ(StoredRate(), want.stored);
    }
  }
}

TEST_F(ResolutionAdjustmentTest, StoredRateStopsAtHalfTheStartingScreenAndIsAppliedOncePerRun) {
  // 0.4 of 1080 x 2400 would be 432 x 960; half the starting size, 540 x 1200, is the lower limit.
  StoreRate(0.4f);
  Open(1.0 / 60, false);
  Screen::SetNativeSize(1080, 2400, 96);
  RA* first = Add();
  engine->RunFrame();
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 1200);
  EXPECT_EQ(LocalCacheManager::Load<int>(RA::DefaultScreenHalfWidthTag), 540);
  EXPECT_EQ(LocalCacheManager::Load<int>(RA::DefaultScreenHalfHeightTag), 1200);
  EXPECT_FALSE(first->measuring()) << "already at the floor";
  Object::DestroyImmediate(first->gameObject());

  // The next scene's components: the factor is not applied again.
  Screen::SetResolution(1080, 2400, false);
  // Full size was just put back by hand, so a second use of the factor would show as a smaller
  // screen.
  RA* second = Add();
  RA* loadOnly = Add(true);
  engine->RunFrame();
  Object::DestroyImmediate(loadOnly->gameObject());
  Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 2400);
}

TEST_F(ResolutionAdjustmentTest, LoadOnlyAppliesTheStoredRateWhenItGoesAndNeverMeasures) {
  StoreRate(0.8f);
  // 20 frames per second would lower the factor if it were measured, so the unchanged 0.8 shows
  // that nothing was.
  Open(1.0 / 20);
  RA* ra = Add(true);
  engine->RunFrames(400);
  EXPECT_FALSE(ra->measuring());
  EXPECT_EQ(Screen::width(), 540);
  Object::DestroyImmediate(ra->gameObject());
  EXPECT_EQ(Screen::width(), 432);
  EXPECT_EQ(Screen::height(), 768);
  EXPECT_FLOAT_EQ(StoredRate(), 0.8f) << "a load-only component stores nothing";
}
}  // namespace

namespace {
bool WarnedAbout(std::string_view what) {
  for (const LogEntry& e : Log::Recent())
    if (e.level == LogLevel::Warning && e.text.find(what) != std::string::npos) return true;
  return false;
}

// A stored factor outside (0, 1] cannot come from the component's own
// steps: it is ignored with a warning, the render stays at the screen's
// size, and the next lowering starts again from 1.
TEST_F(ResolutionAdjustmentTest, AStoredRateOutsideZeroToOneIsIgnored) {
  struct Case {
    float stored;
    bool taken;
  } cases[] = {
      {1e30f, false}, {1e5f, false}, {50.0f, false}, {10.0f, false}, {1.0001f, false}, {0.0f, false},
      {-0.8f, false}, {1e-40f, true},
      {1.0f, true},   {0.8f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    NewRun();
    Log::Clear();
    std::filesystem::remove_all(data.path() / "Settings_Data.velta");
    StoreRate(c.stored);
    Open(1.0 / 40);
    RA* ra = Add();
    engine->RunFrame();
    const int expectedW = c.taken ? std::max(static_cast<int>(540 * c.stored), 270) : 540;
    EXPECT_EQ(Screen::width(), expectedW);
    EXPECT_EQ(WarnedAbout("SavedRate"), !c.taken);
    Object::DestroyImmediate(ra->gameObject());
    Screen::Reset();
  }
  // A bad factor is replaced by one 80 % step when a slow scene goes.
  NewRun();
  StoreRate(50.0f);
  Open(1.0 / 40);
  RA* ra = Add();
  Measure(ra);
  Object::DestroyImmediate(ra->gameObject());
  EXPECT_EQ(Screen::width(), 432);
  EXPECT_FLOAT_EQ(StoredRate(), 0.8f);
}
}  // namespace
