/*
 * Rewrites a file by staging the bytes in a temporary file beside it and renaming that over the
 * target, and reads whole files up to a size limit. Failures up to and including the rename throw;
 * a folder that cannot be synced afterwards is only logged, because the new content is already in
 * place. The temporary name is fixed for each target, so two writers of the same path must not run
 * at once.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "engine/platform/IOException.h"
#include "engine/platform/PersistentStorage.h"

namespace fs = std::filesystem;

namespace {
// Closes on scope exit unless released; keeps error paths short.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

void WriteAll(int fd, std::string_view bytes, const fs::path& tmp) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // Interrupted by a signal before any byte was taken, so the same range is tried again.
      if (errno == EINTR) continue;
      throw IOException(errno, "cannot write " + tmp.string());
    }
    if (n == 0) throw IOException(EIO, "cannot write " + tmp.string());
    // A write may take fewer bytes than asked: if 60 of 100 are taken, the next call starts 60
    // further on with 40 left.
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void SyncFolder(const fs::path& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) {
    Log::Warning("cannot open folder " + dir.string() + " to sync it");
    return;
  }
  // The rename is visible already; a folder that cannot be synced (some file
  // systems refuse) only weakens durability across power loss.
  if (::fsync(d) != 0 && errno != EINVAL && errno != ENOTSUP) Log::Warning("cannot sync folder " + dir.string());
  ::close(d);
}
}  // namespace

fs::path AtomicFile::TempPath(const fs::path& path) {
  fs::path t = path;
  t += ".tmp";
  return t;
}

void AtomicFile::RemoveStale(const fs::path& path) {
  const fs::path tmp = TempPath(path);
  // A missing file is the normal case and stays silent.
  if (::unlink(tmp.c_str()) == 0) Log::Warning("removed " + tmp.string() + " left by an interrupted write");
}

void AtomicFile::Write(const fs::path& path, std::string_view bytes) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw IOException(ec.value(), "cannot create folder " + dir.string());

  const fs::path tmp = TempPath(path);
  Fd f;
  f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (f.fd < 0) throw IOException(errno, "cannot create " + tmp.string());
  try {
    WriteAll(f.fd, bytes, tmp);
    // The data has to reach the disk before the rename, or a power cut could leave the target's
    // name on incomplete content.
    if (::fsync(f.fd) != 0) throw IOException(errno, "cannot sync " + tmp.string());
    // Release empties f first, so after a failed close neither the handler below nor the
    // destructor closes the same descriptor number again.
    if (::close(f.Release()) != 0) throw IOException(errno, "cannot close " + tmp.string());
    if (::rename(tmp.c_str(), path.c_str()) != 0) throw IOException(errno, "cannot replace " + path.string());
  } catch (...) {
    if (f.fd >= 0) ::close(f.Release());
    ::unlink(tmp.c_str());
    throw;
  }
  SyncFolder(dir);
  PersistentStorage::Flush();
}

std::optional<std::string> AtomicFile::Read(const fs::path& path, size_t maxBytes) {
  Fd f;
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (f.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw IOException(errno, "cannot open " + path.string());
  }
  struct stat st {};
  // Opening a folder read-only succeeds, so it is turned down here with a clear error.
  if (::fstat(f.fd, &st) == 0 && S_ISDIR(st.st_mode)) throw IOException(EISDIR, "cannot read " + path.string());
  auto tooLarge = [&] {
    return IOException(EFBIG, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
  };
  // Refuses early by the reported size; the check in the loop covers files that report 0 or grow.
  if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) throw tooLarge();
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IOException(errno, "cannot read " + path.string());
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > maxBytes) throw tooLarge();  // it grew while read
  }
  return out;
}
