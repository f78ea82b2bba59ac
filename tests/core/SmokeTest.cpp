/*
 * Runs one frame of a default engine and checks it is counted.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
TEST(Smoke, Frame) { Engine e; e.RunFrame(); EXPECT_EQ(Time::frameCount(), 1); }
