#pragma once
#include <cstdint>

enum class TimeValidationResult : int32_t {
  Success = 0,
  OffLine = 1,                  // no internet reachability; nothing was asked
  TimeOut = 2,                  // no server answered in any attempt
  HardwareTimeShiftFaster = 3,  // device clock behind the network time
  HardwareTimeShiftLater = 4,   // device clock ahead of the network time
};

const char* ToString(TimeValidationResult result);
