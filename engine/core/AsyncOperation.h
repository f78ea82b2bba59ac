#pragma once
#include <memory>

#include "engine/core/Routine.h"

// A scene load or unload under way; done at the end of the frame that ran it.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// co_await Wait(op) in a routine.
inline WaitAwaiter Wait(AsyncOperationPtr op) {
  return WaitUntil([op] { return !op || op->isDone; });
}
