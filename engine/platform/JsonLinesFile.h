#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

// An append-only file of JSON lines that stays bounded: once a line would
// take it past maxBytes, the file becomes "<name>.1" (replacing the older
// one) and a new file starts. At most two files' worth is ever kept.
class JsonLinesFile {
 public:
  static constexpr std::uintmax_t DefaultMaxBytes = 1024 * 1024;

  explicit JsonLinesFile(std::filesystem::path file, std::uintmax_t maxBytes = DefaultMaxBytes)
      : file_(std::move(file)), maxBytes_(maxBytes) {}
  // False (with a warning logged) when the line could not be written.
  bool Append(const nlohmann::json& line) const;
  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path rotated() const { return std::filesystem::path(file_.string() + ".1"); }

 private:
  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
};
