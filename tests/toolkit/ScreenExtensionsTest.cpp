/*
 * Checks the screen helpers against a fake screen whose size, safe area and orientation each test
 * sets. The helpers read one static source: the fixture points it at its own screen before a test
 * and clears it afterwards, and with no source set they read the engine's screen. The shape tests
 * look at results straight away, while the rotation test also needs an engine and a host
 * component, because a forced orientation is released one frame later.
 */
#include "game/toolkit/ScreenExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/toolkit/FixedScreenSource.h"

using SE = ScreenExtensions;

namespace {
class ScreenExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override { SE::SetSource(&screen); }
  // The source is a raw pointer to a member of this fixture, so it has to be cleared while that
  // member still exists.
  void TearDown() override { SE::SetSource(nullptr); }
  FixedScreenSource screen{1080, 1920};
};

// An empty component, needed because the rotation change takes a host to run its delayed release
// on.
class RotateHost : public Behaviour {};
}  // namespace

TEST_F(ScreenExtensionsTest, NarrowScreenIsLongOverShortAbove1Point7888889) {
  struct Case {
    int w, h;
    bool narrow;
  };
  // The limit itself is not narrow: 1610 / 900 = 1.78889 gives false and 1611 / 900 = 1.79 gives
  // true. A height of 0 must give false and not be divided by.
  const Case cases[] = {{1920, 1080, false}, {1080, 1920, false}, {2340, 1080, true}, {1080, 2340, true},
                        {1610, 900, false},  {1611, 900, true},   {100, 0, false}};
  for (const Case& c : cases) {
    screen.SetSize(c.w, c.h);
    EXPECT_EQ(SE::IsNarrowScreen(), c.narrow) << c.w << " x " << c.h;
  }
}

TEST_F(ScreenExtensionsTest, SafeAreaInsetsOnA1136HighLayout) {
  screen.SetSize(1125, 2436);
  // The safe area starts 102 above the bottom edge, which leaves 2436 - 2202 - 102 = 132 at the
  // top. The two insets differ, so swapping them would be noticed.
  screen.SetSafeArea(Rect(0, 102, 1125, 2202));
  EXPECT_TRUE(SE::HasSafeArea());
  EXPECT_EQ(SE::GetSafeArea(), Rect(0, 102, 1125, 2202));
  // (2436 - 2202 - 102) / 2202 * 1136 = 68.09; 102 / 2202 * 1136 = 52.6: truncated.
  EXPECT_EQ(SE::GetSafeAreaTop(), 68);
  EXPECT_EQ(SE::GetSafeAreaBottom(), 52);
  screen.SetSafeArea(Rect(0, 0, 1125, 2436));
  EXPECT_FALSE(SE::HasSafeArea());
  EXPECT_EQ(SE::GetSafeAreaTop(), 0);
  // Landscape: the long side is the width.
  screen.SetSize(2436, 1125);
  screen.SetSafeArea(Rect(132, 0, 2172, 1125));
  EXPECT_TRUE(SE::HasSafeArea());
  screen.SetSafeArea(Rect(0, 63, 2436, 1062));
  // The safe width equals the full 2436, so nothing is missing along the long side, even though 63
  // pixels are missing across the short one.
  EXPECT_FALSE(SE::HasSafeArea()) << "insets across the short side do not count";
  // A safe area without height has no insets to scale.
  screen.SetSafeArea(Rect(0, 0, 0, 0));
  // The insets are scaled by 1136 / safe height, so a height of 0 needs its own answer of 0.
  EXPECT_EQ(SE::GetSafeAreaTop(), 0);
  EXPECT_EQ(SE::GetSafeAreaBottom(), 0);
}

TEST_F(ScreenExtensionsTest, IPhoneXSizesInEitherOrder) {
  struct Case {
    int w, h;
    bool x;
  };
  // Sizes must match exactly, whichever side comes first: one pixel less, 2435 for 2436, is
  // already a different device.
  const Case cases[] = {{1125, 2436, true}, {2436, 1125, true}, {828, 1792, true}, {2688, 1242, true},
                        {1080, 1920, false}, {1125, 2435, false}};
  for (const Case& c : cases) {
    // This helper goes by the native size, so the fixture's ordinary size is left as it was.
    screen.SetNativeSize(c.w, c.h);
    EXPECT_EQ(SE::IsiPhoneX(), c.x) << c.w << " x " << c.h;
  }
}

TEST_F(ScreenExtensionsTest, DeviceOrientationFallsBackToTheScreenShape) {
  using D = DeviceOrientation;
  using S = SimpleDeviceOrientation;
  EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(D::Portrait), S::Portrait);
  EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(D::PortraitUpsideDown), S::Portrait);
  EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(D::LandscapeLeft), S::Landscape);
  EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(D::LandscapeRight), S::Landscape);
  // These three say nothing about how the device is turned, so the screen's shape decides.
  // Portrait needs height greater than width; a square counts as landscape.
  for (D d : {D::FaceUp, D::FaceDown, D::Unknown}) {
    screen.SetSize(1080, 1920);
    EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(d), S::Portrait);
    screen.SetSize(1920, 1080);
    EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(d), S::Landscape);
    screen.SetSize(1000, 1000);
    EXPECT_EQ(SE::DeviceOrientationToSimpleDeviceOrientation(d), S::Landscape);
  }
}

TEST_F(ScreenExtensionsTest, RotateStateForcesThenReleasesOneFrameLater) {
  Engine e;
  ComponentRegistry::Register<RotateHost>("ScreenExtensionsTest.RotateHost");
  RotateHost* host = GameObject::Create("Host")->AddComponent<RotateHost>();

  screen.SetOrientation(ScreenOrientation::Portrait);
  // The four autorotate flags change first-hand in this call, and since Portrait is not among the
  // allowed ones, LandscapeLeft is forced at once.
  SE::ChangeScreenRotateState(host, ScreenRotateState::LandscapeOnly);
  EXPECT_FALSE(screen.autorotatePortrait);
  EXPECT_FALSE(screen.autorotatePortraitUpsideDown);
  EXPECT_TRUE(screen.autorotateLandscapeLeft);
  EXPECT_TRUE(screen.autorotateLandscapeRight);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
  // One frame later the forced orientation gives way to AutoRotation. Without that the screen
  // would stay locked to LandscapeLeft and never turn to LandscapeRight.
  e.RunFrame();
  EXPECT_EQ(screen.orientation(), ScreenOrientation::AutoRotation);

  // Already allowed: nothing is forced.
  screen.SetOrientation(ScreenOrientation::LandscapeRight);
  SE::ChangeScreenRotateState(host, ScreenRotateState::LandscapeOnly);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeRight);
  // Since nothing was forced, nothing is released either: the orientation stays LandscapeRight and
  // does not become AutoRotation.
  e.RunFrame();
  EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeRight);

  SE::ChangeScreenRotateState(host, ScreenRotateState::PortraitOnly);
  EXPECT_TRUE(screen.autorotatePortrait);
  EXPECT_FALSE(screen.autorotateLandscapeLeft);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
  e.RunFrame();
  EXPECT_EQ(screen.orientation(), ScreenOrientation::AutoRotation);

  SE::ChangeScreenRotateState(host, ScreenRotateState::Free);
  EXPECT_TRUE(screen.autorotatePortrait && screen.autorotatePortraitUpsideDown && screen.autorotateLandscapeLeft &&
              screen.autorotateLandscapeRight);
}

// A plain TEST without the fixture, so no fake screen is installed.
TEST(ScreenExtensionsEngineScreenTest, WithoutASourceTheHelpersReadTheEngineScreen) {
  SE::SetSource(nullptr);
  Screen::Reset();  // 540 x 960 without a window
  EXPECT_EQ(SE::source().width(), Screen::width());
  EXPECT_EQ(SE::source().height(), Screen::height());
  // 960 / 540 = 1.78 stays under the limit, while 2340 / 1080 = 2.17 below exceeds it.
  EXPECT_FALSE(SE::IsNarrowScreen());
  EXPECT_FALSE(SE::HasSafeArea());
  Screen::SetNativeSize(1080, 2340, 96);
  EXPECT_TRUE(SE::IsNarrowScreen());
  // The engine's screen is global state; resetting it keeps the tall size out of later tests.
  Screen::Reset();
}
