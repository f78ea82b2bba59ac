/*
 * Gives tests a temporary folder and scoped environment variables, both undone by destructors, so
 * a test that ends early still cleans up after itself.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A throwaway folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer and not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    // The error-code overloads keep failures from throwing out of the destructor; cleanup is best
    // effort.
    std::error_code ec;
    // Tests may leave read-only folders behind; open them up first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

  void Write(const std::string& rel, const std::string& bytes) const {
    auto p = path_ / rel;
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream closes at the end of the statement, so the bytes can be read back at
    // once.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel) const { return ReadPath(path_ / rel); }
  // A file that cannot be opened gives an empty string, the same as an empty file; use exists() to
  // tell them apart.
  static std::string ReadPath(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  // Passing nullptr picks this overload and unsets the variable for the scope.
  ScopedEnv(const char* name, std::nullptr_t) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  // Tells a variable that was unset from one that was set to an empty string.
  bool had_ = false;
};
