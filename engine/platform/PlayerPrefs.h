#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The preference store: text values by key, kept in one file of the data
// folder (Preferences/PlayerPrefs.json, a JSON object) and rewritten
// atomically by Save(). Loaded on first use. Main thread only.
//
// It sits in its own sub-folder so that a data folder whose storage files
// cannot be written can still take the preference file (the saved record's
// backup copy lives here).
class PlayerPrefs {
 public:
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Values must be UTF-8 (std::invalid_argument otherwise).
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes pending changes to disk. Throws IOException; the changes stay in
  // memory and the next Save tries again.
  static void Save();

  static std::filesystem::path FilePath();
  // A larger file is not read: it is set aside as damaged.
  static constexpr size_t MaxFileBytes = size_t{4} << 20;
  // The value as the file on disk holds it now, past the in-memory copy;
  // none when the file or the key is missing or the file does not read.
  static std::optional<std::string> ReadStored(const std::string& key);
  // Copies the file as it is to PlayerPrefs.json.damaged (an entry in it
  // did not read and the next save replaces it).
  static void KeepDamagedCopy();
  // Forgets the in-memory copy (unsaved changes included); the next access
  // reads the file again. For tools and tests.
  static void Reload();
};
