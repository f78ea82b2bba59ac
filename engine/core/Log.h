#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The engine log: every line goes to stderr (unless muted) and into a ring
// buffer that tests and the debug overlay read.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static std::vector<LogEntry> Recent();
  static bool Contains(std::string_view text);  // any buffered line equal to text
  static size_t Count(std::string_view text);
  static void Clear();
  static void SetEcho(bool echo);  // stderr on or off; the buffer always fills
  static constexpr size_t Capacity = 4096;
};
