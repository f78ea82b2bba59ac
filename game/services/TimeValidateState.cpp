/*
 * Gives the name of a validation state as text, or "?" for a value outside the enum.
 */
#include "game/services/TimeValidateState.h"

const char* ToString(TimeValidateState state) {
  switch (state) {
    case TimeValidateState::Requesting: return "Requesting";
    case TimeValidateState::Succeeded: return "Succeeded";
    case TimeValidateState::Failed: return "Failed";
  }
  return "?";
}
