/*
 * Defines the stages of a time validation and their text form.
 */
#pragma once
#include <cstdint>

enum class TimeValidateState : int32_t {
  Requesting = 0,
  Succeeded = 1,
  Failed = 2,
};

const char* ToString(TimeValidateState state);
