#include "engine/platform/Analytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {
std::unique_ptr<AnalyticsSink>& Sink() {
  static std::unique_ptr<AnalyticsSink> sink;
  return sink;
}

const char* StatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "?";
}
}  // namespace

void JsonLinesAnalyticsSink::Progression(ProgressionStatus status, const std::string& name) {
  nlohmann::json line = {
      {"event", "progression"},
      {"status", StatusName(status)},
      {"name", name},
      {"time", std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count()}};
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Appending keeps earlier events whatever happens to this one; a reader
  // skips a last line cut short by a crash.
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  out.flush();
  if (!out) Log::Warning("analytics: cannot append to " + file_.string());
}

std::filesystem::path Analytics::DefaultFile() { return DataFolder::Path() / "analytics.jsonl"; }

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
  if (auto& sink = Sink()) {
    sink->Progression(status, name);
    return;
  }
  // The data folder is read per event, so a changed folder is honoured.
  JsonLinesAnalyticsSink(DefaultFile()).Progression(status, name);
}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) { Sink() = std::move(sink); }
