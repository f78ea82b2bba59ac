#pragma once
#include <filesystem>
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
  // Forgets the in-memory copy (unsaved changes included); the next access
  // reads the file again. For tools and tests.
  static void Reload();
};
