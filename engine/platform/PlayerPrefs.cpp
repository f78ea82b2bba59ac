/*
 * Holds string preferences in one process-wide map backed by a JSON file. Loaded fills the map on
 * first use and again when FilePath changes, and the getters and setters go through it. Changes
 * stay in memory, with dirty set, until Save writes the whole map. ReadStored and KeepDamagedCopy
 * work on the file itself, past the map.
 */
#include "engine/platform/PlayerPrefs.h"

#include <map>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/IOException.h"
#include "engine/platform/Utf8.h"

namespace fs = std::filesystem;

namespace {
struct Store {
  bool loaded = false;
  fs::path path;
  std::map<std::string, std::string> values;
  bool dirty = false;
  // The file exists but could not be read: never overwrite it blindly.
  std::optional<std::string> readError;
};

Store& S() {
  static Store s;
  return s;
}

fs::path DamagedPath(const fs::path& p) {
  fs::path aside = p;
  aside += ".damaged";
  return aside;
}

// The file as found, kept beside it before anything read from it is lost.
bool KeepCopy(const fs::path& p, const std::string& text) {
  try {
    AtomicFile::Write(DamagedPath(p), text);
    return true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("no copy of the damaged preference file kept: ") + e.what());
    return false;
  }
}

// False when the text is not a JSON object. An entry whose value is not a
// text is dropped alone (named in the warning), so one bad value does not
// cost the rest of the store, the record's backup among it.
bool ParseInto(const fs::path& p, const std::string& text, std::map<std::string, std::string>& out) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  // With exceptions off, text that does not parse yields a discarded value, which is no object
  // either, so both cases end here.
  if (!j.is_object()) return false;
  std::string dropped;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.value().is_string())
      out[it.key()] = it.value().get<std::string>();
    else
      dropped += (dropped.empty() ? "\"" : ", \"") + it.key() + "\"";
  }
  // The store is not marked dirty, so the file keeps the dropped entries until a later change is
  // saved. For {"a": "x", "n": 5}, a is loaded and "n" is named here.
  if (!dropped.empty()) {
    const bool kept = KeepCopy(p, text);
    Log::Warning("preference file " + p.string() + ": entries that are not texts dropped: " + dropped +
                 (kept ? " (the file kept as " + DamagedPath(p).filename().string() + ")" : std::string()));
  }
  return true;
}

Store& Loaded() {
  Store& s = S();
  const fs::path p = PlayerPrefs::FilePath();
  if (s.loaded && s.path == p) return s;
  // A new path starts from a blank store, so changes not yet saved for the old path are dropped.
  s = Store{};
  // Set before reading, so a failed read is not repeated on each access but only after Reload or a
  // path change.
  s.loaded = true;
  s.path = p;
  AtomicFile::RemoveStale(p);
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(p, PlayerPrefs::MaxFileBytes);
  } catch (const IOException& e) {
    if (e.errnoValue() == EFBIG) {
      // Set aside whole like a damaged file: the store starts empty.
      std::error_code ec;
      fs::rename(p, DamagedPath(p), ec);
      Log::Warning(std::string("preference file ") + e.what() +
                   (ec ? std::string() : "; moved aside as " + DamagedPath(p).filename().string()));
      return s;
    }
    Log::Warning(std::string("preference store unreadable: ") + e.what());
    // The map stays empty and usable, but Save refuses to write changes while this is set.
    s.readError = e.what();
    return s;
  }
  if (!text) return s;
  std::map<std::string, std::string> values;
  if (ParseInto(p, *text, values)) {
    s.values = std::move(values);
    return s;
  }
  // Keep the damaged bytes for inspection; the store starts empty.
  const fs::path aside = DamagedPath(p);
  std::error_code ec;
  fs::rename(p, aside, ec);
  Log::Warning("preference file " + p.string() + " is damaged; starting empty" +
               (ec ? std::string() : " (kept as " + aside.filename().string() + ")"));
  return s;
}
}  // namespace

std::optional<std::string> PlayerPrefs::ReadStored(const std::string& key) {
  try {
    // Reads the file afresh, so values set but not saved are not seen, and a damaged file is left
    // where it is.
    const auto text = AtomicFile::Read(FilePath(), MaxFileBytes);
    if (!text) return std::nullopt;
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void PlayerPrefs::KeepDamagedCopy() {
  const fs::path p = FilePath();
  try {
    if (auto text = AtomicFile::Read(p); text && KeepCopy(p, *text))
      Log::Warning("kept a copy of the preference file as " + DamagedPath(p).filename().string());
  } catch (const std::exception& e) {
    Log::Warning(std::string("no copy of the preference file kept: ") + e.what());
  }
}

fs::path PlayerPrefs::FilePath() { return DataFolder::Path() / "Preferences" / "PlayerPrefs.json"; }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const Store& s = Loaded();
  auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  // Checked here because dump throws on text that is not UTF-8, which would otherwise surface only
  // in Save, far from the call that set it.
  if (!IsValidUtf8(key) || !IsValidUtf8(value)) throw std::invalid_argument("preference keys and values must be UTF-8");
  Store& s = Loaded();
  auto [it, added] = s.values.try_emplace(key, value);
  if (!added) {
    // Setting the same value again leaves dirty alone and can spare Save a write.
    if (it->second == value) return;
    it->second = value;
  }
  s.dirty = true;
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = Loaded();
  if (s.values.erase(key)) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  Store& s = Loaded();
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}

void PlayerPrefs::Save() {
  Store& s = Loaded();
  // Tested first, so after a failed read Save still returns quietly when nothing was changed; with
  // changes it throws and dirty stays set.
  if (!s.dirty) return;
  if (s.readError) throw IOException(0, "preference file could not be read, not overwriting it (" + *s.readError + ")");
  nlohmann::json j(s.values);
  AtomicFile::Write(s.path, j.dump());
  // Cleared only once Write has returned; if it throws, the next Save tries again.
  s.dirty = false;
}

// Drops unsaved changes and any readError; the next access reads the file again.
void PlayerPrefs::Reload() { S() = Store{}; }
