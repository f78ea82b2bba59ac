#pragma once
#include <ostream>
#include <string>

// Prints a data folder's saved record as XML: the copy the game would load
// (the higher stage of the main file and the backup), or the named copy.
class RecordInspector {
 public:
  enum class Copy { Effective, Main, Backup };
  // Returns the exit status; the XML goes to out, what was found to err.
  static int Print(Copy copy, std::ostream& out, std::ostream& err);
};
