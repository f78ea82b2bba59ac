#pragma once
#include <string>

#include "engine/assets/Asset.h"

// A content file's bytes; text() is the same bytes read as UTF-8.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& text() const { return bytes_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};
