#pragma once
#include <filesystem>
#include <string>

// An exclusive lock on a data folder (flock on <folder>/pathpaw.lock), held
// while it lives, so that two runs never save over each other. The kernel
// drops it when the process ends, however it ends.
class DataFolderLock {
 public:
  enum class State { Held, Busy, Unavailable };

  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Busy: another process holds it. Unavailable: the lock file cannot be
  // made (a read-only or missing folder; see error()).
  State state() const { return state_; }
  const std::string& error() const { return error_; }

  static constexpr const char* FileName = "pathpaw.lock";

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string error_;
};
