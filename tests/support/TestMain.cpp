#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log buffer; echoing every line would drown the report.
  Log::SetEcho(std::getenv("PATHPAW_LOG_ECHO") != nullptr);
  return RUN_ALL_TESTS();
}
