#pragma once
#include <filesystem>
#include <string>

#include "tools/stagecheck/StageCheckOptions.h"

// What the command line names must be there before anything runs: the
// content folder, stages and the skin within the tables. Throws
// std::invalid_argument with the message.
void CheckInputs(const StageCheckOptions& options);

// A script or plan file with the player's bounds: a regular file of at most
// the script size cap. Throws std::invalid_argument.
std::string ReadInputFile(const std::string& file, const std::string& what);

// Every --shot frame falls inside a run of `lastFrame` frames.
void CheckShotFrames(const StageCheckOptions& options, long long lastFrame);
