/*
 * Plays the whole game headless through GameFixture and checks what the player sees: tap ripples,
 * the sparkles that follow the pen, the particles at the goal and the picture shared from the
 * result panel. Each test launches, starts play with a tap and then steps frames until the effect
 * can be observed. The first two tests count live objects and particles, while the last one also
 * compares the pixels of two shared pictures.
 */
#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "game/play/StrokeSparkle.h"
#include "game/services/ResultShareButton.h"
#include "game/shell/TouchEffectManager.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

class EffectsGameTest : public GameFixture {
 protected:
  static int Ripples() {
    // Ripples are the manager's children, less those already destroyed. With no manager the loop
    // never runs and the result is 0, so a zero alone does not prove that the manager exists.
    TouchEffectManager* m = FindObjectOfType<TouchEffectManager>();
    int n = 0;
    for (int i = 0; m && i < m->transform()->childCount(); ++i)
      if (!m->transform()->GetChild(i)->gameObject()->IsDestroyed()) ++n;
    return n;
  }
  static float OldestAge(const ParticleSystem& ps) {
    // An empty system gives 0, so a lower bound on the age also fails when no particle is alive.
    float a = 0.0f;
    for (const Particle& p : ps.particles()) a = std::max(a, p.age);
    return a;
  }
};

TEST_F(EffectsGameTest, TapsRippleAndTheStrokeSparklesOnRealTimeWhileItIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_EQ(Ripples(), 0);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  EXPECT_EQ(Ripples(), 1);  // the tap that started play
  ASSERT_TRUE(WaitFor([&] { return Ripples() == 0; }, 60)) << "the ripple removes itself";

  ASSERT_TRUE(WaitFor([&] { return gm()->cat()->IsDrawable(); }, 120));
  StrokeSparkle* sparkle = FindObjectOfType<StrokeSparkle>();
  ASSERT_NE(sparkle, nullptr);
  ParticleSystem* ps = sparkle->sparkle.Get();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->particleCount(), 0);
  // Pen down and moving for a second and a half of real time, in slow motion.
  Push({Ev(T::PointerMove, 150, 450), Ev(T::PointerDown, 150, 450)});
  // One move per frame, 3 pixels each, from x = 153 to 420. The press and the 90 moves fill the 91
  // frames run below, so the pen is still down when the checks start.
  for (int i = 1; i <= 90; ++i) Push({Ev(T::PointerMove, 150.0f + 3.0f * static_cast<float>(i), 450)});
  Frames(91);
  ASSERT_TRUE(gm()->isTapping());
  EXPECT_LT(Time::timeScale(), 0.5f);
  EXPECT_GT(ps->particleCount(), 10);
  // Older than the scaled time that passed (~0.15 s), younger than their longest life.
  EXPECT_GT(OldestAge(*ps), 0.3f);
  EXPECT_LE(OldestAge(*ps), 0.85f + 1e-3f);
  const Vector3 pen = gm()->strokeLine()->GetPosition(gm()->strokeLine()->positionCount() - 1);
  EXPECT_NEAR(ps->transform()->position().x, pen.x, 1e-3f);
  Push({Ev(T::PointerUp, 420, 450)});
  // One second outlasts the 0.85 s age limit, so sparkles emitted just before the release have run
  // out too.
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 0) << "no sparkles once the pen is up";
}

TEST_F(EffectsGameTest, TheGoalPopsConfettiAndSparklesAtTheFlag) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Transform* effects = gm()->stage()->transform()->Find("Goal/Effects");
  ASSERT_NE(effects, nullptr);
  EXPECT_FALSE(effects->gameObject()->activeInHierarchy());
  gm()->OnSkipStage();
  ASSERT_TRUE(WaitFor([&] { return effects->gameObject()->activeInHierarchy(); }, 120));
  // Late enough for the bursts to have fired, yet early enough that no confetti has expired, which
  // the exact count below relies on.
  Frames(30);
  int confetti = 0, sparkles = 0;
  for (ParticleSystem* ps : effects->gameObject()->GetComponentsInChildren<ParticleSystem>())
    (ps->sprite == ParticleSprite::Square ? confetti : sparkles) += ps->particleCount();
  EXPECT_EQ(confetti, 72);  // three poppers of 16 + 8
  EXPECT_GT(sparkles, 0);
}
// The result panel's share button is the content's "ShareButton": a tap on
// it spawns no ripple, so the picture it shares has none where it was tapped.
// The reference is a picture of the same screen shared without a tap.
TEST_F(EffectsGameTest, TheSharedPictureHasNoRippleWhereTheShareButtonWasTapped) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  ASSERT_TRUE(WaitFor([&] { return gm()->nextStageButton->gameObject()->activeInHierarchy(); }, 60 * 4));
  // The ripple of the tap that started play must be gone first, or it could show in the reference
  // picture and in the later count.
  ASSERT_TRUE(WaitFor([&] { return Ripples() == 0; }, 60));
  auto* share = FindObjectOfType<ResultShareButton>();
  ASSERT_NE(share, nullptr);
  ASSERT_NE(share->button.Get(), nullptr);
  EXPECT_EQ(share->button->gameObject()->name(), "ShareButton");
  // Both shares are read from the same ScreenShot.png, so the first picture has to be decoded
  // before the second share starts.
  auto picture = [&] {
    std::ifstream in(dataDir / "ScreenShot.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto shot = std::make_unique<Texture2D>(1, 1);
    EXPECT_TRUE(shot->LoadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    return shot;
  };
  share->Share();
  ASSERT_TRUE(WaitFor([&] { return !share->busy(); }, 30));
  const auto untapped = picture();

  const Vector3 at = share->button->transform()->position();
  Tap(at.x, at.y);
  ASSERT_TRUE(share->busy()) << "the tap reached the button";
  EXPECT_EQ(Ripples(), 0) << "no ripple under the finger";
  ASSERT_TRUE(WaitFor([&] { return !share->busy(); }, 30));
  const auto tapped = picture();

  int changed = 0;
  for (int y = static_cast<int>(at.y) - 25; y <= static_cast<int>(at.y) + 25; ++y)
    for (int x = static_cast<int>(at.x) - 25; x <= static_cast<int>(at.x) + 25; ++x) {
      const Color32 a = untapped->GetPixel32(x, y), b = tapped->GetPixel32(x, y);
      // A pixel counts once, when its largest channel difference exceeds 24: 24 passes, 25 counts.
      changed += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24 ? 1 : 0;
    }
  EXPECT_EQ(changed, 0) << "pixels around the tap point that the tap changed in the shared picture";
}
}  // namespace
