#pragma once
#include <string>

#include "game/audio/VibrationType.h"

// The game flow's sounds and vibrations, one call each. Sound is feedback,
// not logic: where the game runs without the managers (tools, bare tests)
// these do nothing, and a host that cannot vibrate costs one warning line
// instead of the frame.
namespace PlayFeedback {
void SE(const std::string& address);
void Voice(const std::string& address);
// The looping effect of the address; a second start keeps the running one.
void StartLoop(const std::string& address);
void StopLoop(const std::string& address);
void Vibrate(VibrationType type);
}  // namespace PlayFeedback
