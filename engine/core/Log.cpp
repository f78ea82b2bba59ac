/*
 * Sends each line to stderr, the open file and a bounded buffer, all under one mutex. The state is
 * a function-local static, so it is ready even when another static's constructor logs first.
 * Helpers named Locked do not lock, because std::mutex cannot be taken twice by one thread.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace {
struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> lines;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::filesystem::path filePath;
  size_t fileBytes = 0;
  size_t fileLimit = Log::DefaultFileLimit;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

// Holding the mutex.
bool OpenLocked(LogState& s, const char* mode) {
  s.file = std::fopen(s.filePath.c_str(), mode);
  if (!s.file) return false;
  std::fseek(s.file, 0, SEEK_END);
  const long size = std::ftell(s.file);
  // ftell gives -1 on failure, which counts as an empty file.
  s.fileBytes = size > 0 ? static_cast<size_t>(size) : 0;
  return true;
}

void CloseLocked(LogState& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void AppendLocked(LogState& s, LogLevel level, std::string_view text) {
  const std::string_view prefix = Prefix(level);
  const size_t bytes = prefix.size() + text.size() + 1;
  // With a limit of 100 and 90 bytes written, the warning "disk low" needs 9 + 8 + 1 = 18 bytes
  // and starts a new file. An empty file is not rotated, so a line longer than the limit is still
  // written.
  if (s.fileBytes > 0 && s.fileBytes + bytes > s.fileLimit) {
    // Closed before the rename, since an open stream would follow the renamed file on some systems
    // and block the rename on others.
    CloseLocked(s);
    std::error_code ec;
    std::filesystem::path old = s.filePath;
    old += ".1";
    std::filesystem::rename(s.filePath, old, ec);
    // If the rename failed, "w" empties the old file so that the size stays bounded.
    if (!OpenLocked(s, ec ? "w" : "a")) return;
  }
  std::fwrite(prefix.data(), 1, prefix.size(), s.file);
  std::fwrite(text.data(), 1, text.size(), s.file);
  std::fputc('\n', s.file);
  std::fflush(s.file);  // a crash keeps what led up to it
  s.fileBytes += bytes;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo && level >= s.echoLevel)
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (s.file) AppendLocked(s, level, text);
  s.lines.push_back({level, std::string(text)});
  if (s.lines.size() > Capacity) s.lines.pop_front();
}

std::vector<LogEntry> Log::Recent() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

// Takes no lock of its own, because Count does.
bool Log::Contains(std::string_view text) { return Count(text) > 0; }

size_t Log::Count(std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  size_t n = 0;
  for (const auto& e : s.lines)
    if (e.text == text) ++n;
  return n;
}

void Log::Clear() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

void Log::SetEcho(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetEchoLevel(LogLevel lowest) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = lowest;
}

bool Log::OpenFile(const std::filesystem::path& file, size_t maxBytes) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
  s.filePath = file;
  s.fileLimit = maxBytes;
  std::error_code ec;
  // An error here is ignored, as a missing directory makes the open below fail.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return OpenLocked(s, "a");
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}
