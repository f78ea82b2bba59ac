#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The engine log. Every line goes into a ring buffer that tests and the
// debug overlay read, and into the log file when one is open; stderr gets
// the lines from the echo level up (Info by default, so debug lines stay
// off the terminal unless asked for). Lines are written as given; warnings
// and errors carry a "warning: " / "error: " prefix. Safe from any thread.
class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static std::vector<LogEntry> Recent();
  static bool Contains(std::string_view text);  // any buffered line equal to text
  static size_t Count(std::string_view text);
  static void Clear();
  static void SetEcho(bool echo);  // stderr on or off; the buffer always fills
  static void SetEchoLevel(LogLevel lowest);

  // Appends every line, debug lines included, to file. When the file would
  // grow past maxBytes it is moved to "<file>.1" (replacing the older one)
  // and begun anew, so the log never takes more than about twice maxBytes.
  // False when the file cannot be opened (the log goes on without it).
  static bool OpenFile(const std::filesystem::path& file, size_t maxBytes = DefaultFileLimit);
  static void CloseFile();

  static constexpr size_t Capacity = 4096;
  static constexpr size_t DefaultFileLimit = size_t{1} << 20;
};
