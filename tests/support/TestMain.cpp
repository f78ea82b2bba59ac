#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never reach real time servers; the network tests use their own.
  setenv("PATHPAW_OFFLINE", "1", 0);
  // Tests read the log buffer; echoing every line would drown the report.
  Log::SetEcho(std::getenv("PATHPAW_LOG_ECHO") != nullptr);
  return RUN_ALL_TESTS();
}
