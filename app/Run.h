#pragma once
#include "app/CommandLine.h"

// Runs the game as the pathpaw executable does (after --help and --version
// are handled) and returns the exit status (ExitCode). Errors go to stderr.
int RunGame(const CommandLine& cmd);
