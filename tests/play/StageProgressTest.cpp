/*
 * Checks the progress gauge in two parts: the static Fill calculation on its own, then a
 * StageProgress component writing the clamped result to an Image as frames run.
 */
#include "game/play/StageProgress.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace {
TEST(StageProgressFill, ProjectsTheTargetOnTheLineFromStartToGoal) {
  // Fill is the distance along the start-goal line divided by its length. On the vertical course
  // the target is 4.5 - 2 = 2.5 up a line of 10, so 0.25, and its sideways offset of 5 drops out.
  struct Case {
    Vector3 start, goal, p;
    float fill;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 0.5f},
      {{0, 0, 0}, {10, 0, 0}, {5, 7, 0}, 0.5f},    // height does not count
      {{0, 0, 0}, {10, 0, 0}, {15, -3, 0}, 1.5f},  // beyond the goal, unclamped
      {{0, 0, 0}, {10, 0, 0}, {-2, 0, 0}, -0.2f},
      {{4, 2, 0}, {4, 12, 0}, {9, 4.5f, 0}, 0.25f},  // a vertical course
      {{0, 0, 0}, {-8, 0, 0}, {-2, 1, 0}, 0.25f},    // leftward
      {{3, 3, 0}, {3, 3, 0}, {9, 9, 0}, 0.0f},       // start and goal coincide
  };
  for (const Case& c : cases) EXPECT_NEAR(StageProgress::Fill(c.start, c.goal, c.p), c.fill, 1e-6f);
}

TEST(StageProgress, GaugeShowsTheClampedFillEveryFrame) {
  Engine engine;
  auto* image = GameObject::Create("Gauge")->AddComponent<Image>();
  GameObject* target = GameObject::Create("Front");
  auto* progress = GameObject::Create("Progress")->AddComponent<StageProgress>();
  progress->progressImage = image;
  progress->Initialize(target->transform(), {0, 0, 0}, {10, 0, 0});

  struct Step {
    Vector3 at;
    float shown;
  } steps[] = {{{5, 3, 0}, 0.5f}, {{12, 0, 0}, 1.0f}, {{-4, 0, 0}, 0.0f}, {{2.5f, -1, 0}, 0.25f}};
  for (const Step& s : steps) {
    target->transform()->SetPosition(s.at);
    // The gauge is refreshed by the frame, so the target has to be moved before it runs.
    engine.RunFrame();
    EXPECT_FLOAT_EQ(image->fillAmount(), s.shown);
  }
  progress->ImmediateGoal();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  progress->SetEnabled(false);
  // At x = 1 a running gauge would drop to 0.1.
  target->transform()->SetPosition({1, 0, 0});
  engine.RunFrame();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "a disabled gauge is left alone";
}
}  // namespace
