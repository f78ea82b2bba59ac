#pragma once
#include <stdexcept>
#include <string>

// A content error in a scene or template document. The message names the
// file, the object path and the field.
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by field codecs; the reader adds file, object and field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
