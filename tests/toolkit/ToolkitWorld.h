#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// A bare engine on a manual clock of a chosen frame step, for the toolkit's
// scene components.
class ToolkitWorld : public ::testing::Test {
 protected:
  explicit ToolkitWorld(double step = 0.25) {
    auto c = std::make_unique<ManualClock>(step);
    clock = c.get();
    engine = std::make_unique<Engine>(EngineOptions{{}, std::move(c)});
  }
  void Frames(int n) { engine->RunFrames(n); }

  std::unique_ptr<Engine> engine;
  ManualClock* clock = nullptr;
};
