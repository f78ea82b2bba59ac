#include "engine/platform/JsonLinesFile.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

bool JsonLinesFile::Append(const nlohmann::json& line) const {
  const std::string text = line.dump() + '\n';
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  const auto size = fs::file_size(file_, ec);
  if (!ec && size > 0 && size + text.size() > maxBytes_) {
    fs::rename(file_, rotated(), ec);
    if (ec) {
      Log::Warning("cannot rotate " + file_.string() + ": " + ec.message());
      return false;
    }
  }
  // Appending keeps earlier lines whatever happens to this one; a reader
  // skips a last line cut short by a crash.
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  if (!out) {
    Log::Warning("cannot append to " + file_.string());
    return false;
  }
  return true;
}
