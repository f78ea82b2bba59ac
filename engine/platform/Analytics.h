#pragma once
#include <filesystem>
#include <memory>
#include <string>

enum class ProgressionStatus { Start, Complete, Fail };

// Where analytics events go. The desktop sink appends one JSON line per
// event to a file in the data folder; a phone build plugs in its SDK here.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Progression(ProgressionStatus status, const std::string& name) = 0;
};

class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
  void Progression(ProgressionStatus status, const std::string& name) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The game analytics service the game flow reports stage progression to.
class Analytics {
 public:
  static void NewProgressionEvent(ProgressionStatus status, const std::string& name);
  // Replaces the sink (tests, other platforms). Null restores the default.
  static void SetSink(std::unique_ptr<AnalyticsSink> sink);
  // "analytics.jsonl" in the data folder.
  static std::filesystem::path DefaultFile();
};
