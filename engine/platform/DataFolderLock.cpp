/*
 * Tries once, without waiting, for an exclusive lock and keeps the descriptor open for the
 * object's life, since closing it gives the lock up.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  // The result is not checked: without the folder, the open below fails and sets the error text.
  std::filesystem::create_directories(folder, ec);
  const auto file = folder / FileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  const int err = errno;
  if (err == EWOULDBLOCK) {
    state_ = State::Busy;
  } else {
    error_ = "cannot lock " + file.string() + ": " + std::strerror(err);
  }
  ::close(fd_);
  fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}
