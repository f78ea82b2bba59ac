#include "engine/core/Log.h"

#include <cstdio>

namespace {
struct LogState {
  std::deque<LogEntry> lines;
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  s.lines.push_back({level, std::string(text)});
  if (s.lines.size() > Capacity) s.lines.pop_front();
}

std::vector<LogEntry> Log::Recent() { return {State().lines.begin(), State().lines.end()}; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

size_t Log::Count(std::string_view text) {
  size_t n = 0;
  for (const auto& e : State().lines)
    if (e.text == text) ++n;
  return n;
}

void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
