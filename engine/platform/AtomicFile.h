#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe whole-file rewrites.
class AtomicFile {
 public:
  // Replaces the file's content: the bytes go to a temporary file beside it
  // (write, fsync, close), which is renamed over the target, then the folder
  // is synced. A crash at any point leaves the complete old or the complete
  // new content. Creates missing folders. Throws IOException; the old file
  // is then untouched and the temporary file removed.
  static void Write(const std::filesystem::path& path, std::string_view bytes);

  // The whole file, or nullopt when it does not exist. Throws IOException
  // when it exists but cannot be read, and when it holds more than maxBytes
  // (errno EFBIG): nothing is read then.
  static std::optional<std::string> Read(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);

  // Where Write stages the new content of path.
  static std::filesystem::path TempPath(const std::filesystem::path& path);
  // Removes the temporary file of a write that was cut off (a crash between
  // creating it and renaming it). Readers call it before their first read.
  static void RemoveStale(const std::filesystem::path& path);
};
