#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Unless the caller chose otherwise: no window, no sound card, and no real
  // time servers (the network tests start their own).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("PATHPAW_OFFLINE", "1", 0);
  // Tests read the log buffer; echoing every line would drown the report.
  Log::SetEcho(std::getenv("PATHPAW_LOG_ECHO") != nullptr);
  return RUN_ALL_TESTS();
}
