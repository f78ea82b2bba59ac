#pragma once

// SIGHUP (the terminal closed), SIGTERM and SIGINT ask the game to quit the
// way closing the window does, so that quitting saves; the frame loop polls
// for them. Installed once per process.
class QuitSignals {
 public:
  static void Install();
  // The signal that arrived (0: none); it stays pending until Clear.
  static int Pending();
  static void Clear();
};
