/*
 * Creates a temporary directory of its own for each object, writes files below it on request and
 * deletes the whole tree on destruction.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A throwaway content root for tests that need their own documents.
class TestContent {
 public:
  TestContent() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-content-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer.
    root_ = mkdtemp(tmpl.data());
  }
  ~TestContent() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the same directory a second time.
  TestContent(const TestContent&) = delete;
  TestContent& operator=(const TestContent&) = delete;

  void Write(const std::string& relative, const std::string& text) const {
    auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file when
    // Write returns.
    std::ofstream(p, std::ios::binary) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};
