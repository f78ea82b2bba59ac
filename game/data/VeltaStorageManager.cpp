/*
 * Keeps lists of tagged entries in files, with one cached list per file that reads and writes both
 * go through. The first access to a file loads and parses it into the shared dictionary; later
 * lookups scan that list, and a change edits the list first and then writes all of it out. Damaged
 * content is copied or moved aside before the error goes up, since the next save overwrites the
 * file. Backups and raw text bypass the cache, so neither sees the other's changes.
 */
#include "game/data/VeltaStorageManager.h"

#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/IOException.h"
#include "engine/platform/PlayerPrefs.h"

namespace {
// Held in a function-local static, so the default exists before the first use from anywhere;
// SetAlert assigns through the returned reference.
std::function<void(const std::string&, const std::string&)>& Alert() {
  static std::function<void(const std::string&, const std::string&)> alert = [](const std::string& title,
                                                                                 const std::string& message) {
    Log::Warning("alert: " + title + ": " + message);
  };
  return alert;
}

// The next save replaces a damaged file, so its bytes are kept beside it
// first: one copy per file, the latest damage replacing an older one. The
// original stays in place until that save.
void KeepDamaged(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path aside = path;
  // Appends to the file name itself, where /= would add a path level: Main_Data.velta becomes
  // Main_Data.velta.damaged.
  aside += ".damaged";
  try {
    AtomicFile::Write(aside, bytes);
    Log::Warning("storage file " + path.filename().string() + " is damaged; kept a copy as " +
                 aside.filename().string());
  } catch (const std::exception& e) {
    // Swallowed so that a failed copy does not hide the damage error LoadList raises right after
    // this call.
    Log::Warning(std::string("storage file damaged and no copy kept: ") + e.what());
  }
}

// The result is a view into the argument, so the caller's text must outlive it.
std::string_view WithoutBom(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}
}  // namespace

// A missing or null member leaves that text empty and unknown members are ignored; only a member
// of another type rejects the entry, and with it the whole list.
VeltaStorageManager::DataSet JsonValue<VeltaStorageManager::DataSet>::From(const nlohmann::json& j) {
  if (!j.is_object()) throw JsonValueError("an entry is not an object");
  VeltaStorageManager::DataSet d;
  auto text = [&](const char* name, std::string& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) throw JsonValueError(std::string("an entry's \"") + name + "\" is not a text");
    out = it->get<std::string>();
  };
  text("tag", d.tag);
  text("data", d.data);
  return d;
}

std::map<std::string, std::vector<VeltaStorageManager::DataSet>>& VeltaStorageManager::dataSetDictionary() {
  static std::map<std::string, std::vector<DataSet>> dict;
  return dict;
}

std::filesystem::path VeltaStorageManager::ToPath(VeltaStorageFilename filename) {
  return DataFolder::Path() / (ToString(filename) + FileExtension);
}

// Invalidates every list reference and entry pointer handed out before, and drops cached changes
// whose write failed.
void VeltaStorageManager::Reset() { dataSetDictionary().clear(); }

std::string VeltaStorageManager::SerializeList(const std::vector<DataSet>& list) {
  return Serialization<DataSet>(list).ToJsonText();
}

std::vector<VeltaStorageManager::DataSet> VeltaStorageManager::DeserializeList(std::string_view text) {
  return Serialization<DataSet>::FromJsonText(WithoutBom(text)).ToList();
}

std::vector<VeltaStorageManager::DataSet> VeltaStorageManager::LoadList(VeltaStorageFilename filename) {
  const auto path = ToPath(filename);
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(path, MaxFileBytes);
  } catch (const IOException& e) {
    // Only an oversized file counts as damaged here. Other read errors pass on unchanged and the
    // file stays where it is.
    if (e.errnoValue() != EFBIG) throw;
    // Too large to copy: moved aside whole, so the next save does not
    // replace it unseen.
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::error_code ec;
    // The error_code overload reports failure without throwing, so the JsonValueError below is
    // raised whether or not the move worked.
    std::filesystem::rename(path, aside, ec);
    Log::Warning(std::string(e.what()) + (ec ? std::string() : "; moved aside as " + aside.filename().string()));
    throw JsonValueError("storage file " + path.string() + " is damaged: " + e.what());
  }
  // A file that does not exist yet is an empty list, not an error.
  if (!text) return {};
  try {
    return DeserializeList(*text);
  } catch (const JsonValueError& e) {
    KeepDamaged(path, *text);
    throw JsonValueError("storage file " + path.string() + " is damaged: " + e.what());
  }
}

// The reference stays valid while other files are cached, because map nodes do not move; only
// Reset ends it.
std::vector<VeltaStorageManager::DataSet>& VeltaStorageManager::GetDataSetList(VeltaStorageFilename filename) {
  auto& dict = dataSetDictionary();
  const std::string key = ToString(filename);
  if (auto it = dict.find(key); it != dict.end()) return it->second;
  try {
    AtomicFile::RemoveStale(ToPath(filename));
    auto list = LoadList(filename);
    // The dictionary is touched only after loading succeeded, so a failure reaches the handler
    // with no entry registered.
    return dict[key] = std::move(list);
  } catch (const std::exception& e) {
    // Registered empty either way: later calls see an empty file and the
    // next Save replaces the damaged one.
    auto& empty = dict[key];
    empty.clear();
    if (filename == VeltaStorageFilename::Settings_Data) {
      Log::Warning(std::string("settings read as empty: ") + e.what());
      return empty;
    }
    throw;
  }
}

// The first match wins. The pointer aims into the cached vector, so adding or removing an entry of
// the same file can leave it dangling.
const VeltaStorageManager::DataSet* VeltaStorageManager::LoadDataSet(VeltaStorageFilename filename,
                                                                     const std::string& tag) {
  for (const DataSet& d : GetDataSetList(filename))
    if (d.tag == tag) return &d;
  return nullptr;
}

bool VeltaStorageManager::Exists(VeltaStorageFilename filename, const std::string& tag) {
  return LoadDataSet(filename, tag) != nullptr;
}

// Asks the disk, not the cache: an entry whose write failed can exist by tag while this returns
// false. A file system error also counts as absent.
bool VeltaStorageManager::Exists(VeltaStorageFilename filename) {
  std::error_code ec;
  return std::filesystem::exists(ToPath(filename), ec);
}

void VeltaStorageManager::SaveDataSet(VeltaStorageFilename filename, const std::string& tag, DataSet entry) {
  auto& list = GetDataSetList(filename);
  bool replaced = false;
  for (DataSet& d : list)
    if (d.tag == tag) {
      // The tag already matches, so only the data moves over. Stopping at the first match agrees
      // with LoadDataSet, which would never reach a later duplicate.
      d.data = std::move(entry.data);
      replaced = true;
      break;
    }
  if (!replaced) list.push_back(std::move(entry));
  SaveList(filename, list);
}

void VeltaStorageManager::SaveList(VeltaStorageFilename filename, const std::vector<DataSet>& list) {
  AtomicFile::Write(ToPath(filename), SerializeList(list));
}

void VeltaStorageManager::Remove(VeltaStorageFilename filename, const std::string& tag) {
  auto& list = GetDataSetList(filename);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->tag == tag) {
      list.erase(it);
      SaveList(filename, list);
      // Must leave the loop here, as erase has invalidated the iterator. A later duplicate of the
      // tag survives and becomes the one found.
      return;
    }
}

// For example, Main_Data with tag "coins" gives "Main_Data?tag=coins".
std::string VeltaStorageManager::BackupKey(VeltaStorageFilename filename, const std::string& tag) {
  return ToString(filename) + "?tag=" + tag;
}

void VeltaStorageManager::SaveAndBackup(VeltaStorageFilename filename, const std::string& tag,
                                        const std::string& value) {
  try {
    Save(filename, tag, value);
  } catch (const std::exception& e) {
    Log::Warning(std::string("storage save failed, keeping the backup only: ") + e.what());
  }
  // Outside the try, so a failure of the backup itself does reach the caller. It stores the plain
  // value, without the JSON wrapper the file entry has.
  SaveBackup(filename, tag, value);
}

void VeltaStorageManager::SaveBackup(VeltaStorageFilename filename, const std::string& tag, const std::string& value) {
  PlayerPrefs::SetString(BackupKey(filename, tag), value);
  PlayerPrefs::Save();
}

bool VeltaStorageManager::ExistsBackup(VeltaStorageFilename filename, const std::string& tag) {
  return PlayerPrefs::HasKey(BackupKey(filename, tag));
}

// A stored empty text looks the same as a missing key; ExistsBackup tells them apart.
std::string VeltaStorageManager::LoadBackup(VeltaStorageFilename filename, const std::string& tag) {
  return PlayerPrefs::GetString(BackupKey(filename, tag), "");
}

// The function must not be empty, since IsDiskFull calls it unchecked and an empty std::function
// throws when called.
void VeltaStorageManager::SetAlert(std::function<void(const std::string&, const std::string&)> alert) {
  Alert() = std::move(alert);
}

void VeltaStorageManager::IsDiskFull(std::exception_ptr failure,
                                     const std::function<std::string()>& getDiskFullMessage) {
  // Rethrowing an empty pointer is undefined; there is nothing to classify.
  if (!failure) throw std::invalid_argument("IsDiskFull needs the failure to classify");
  int32_t hresult = 0;
  std::string title;
  try {
    std::rethrow_exception(failure);
  } catch (const IOException& e) {
    hresult = e.hresult();
    title = e.what();
  } catch (const std::system_error& e) {
    // Only codes of these two categories are errno values. Any other category becomes 0, which
    // matches neither disk-full code, so the failure is raised again.
    hresult = IOException::HResultFromErrno(e.code().category() == std::generic_category() ||
                                                    e.code().category() == std::system_category()
                                                ? e.code().value()
                                                : 0);
    title = e.what();
  } catch (...) {
    throw;
  }
  // The cast to unsigned comes before the mask because result codes can be negative: 0x80070070
  // gives 0x70 and shows the alert, 0x80070005 gives 5 and is raised again.
  const uint32_t low = static_cast<uint32_t>(hresult) & 0xFFFFu;
  if (low == 0x70 || low == 0x27) {
    Alert()(title, getDiskFullMessage ? getDiskFullMessage() : std::string());
    return;
  }
  std::rethrow_exception(failure);
}

void VeltaStorageManager::KeepDamagedCopy(VeltaStorageFilename filename) {
  const auto path = ToPath(filename);
  try {
    // Read without the MaxFileBytes limit; a missing file is skipped silently.
    if (auto bytes = AtomicFile::Read(path)) KeepDamaged(path, *bytes);
  } catch (const std::exception& e) {
    Log::Warning(std::string("storage file damaged and no copy kept: ") + e.what());
  }
}

// Unlike LoadList, a missing file raises here. The text is returned as a new string because the
// view without the mark points into a local.
std::string VeltaStorageManager::LoadRawString(VeltaStorageFilename filename) {
  const auto path = ToPath(filename);
  AtomicFile::RemoveStale(path);
  auto text = AtomicFile::Read(path);
  if (!text) throw IOException(ENOENT, "cannot open " + path.string());
  return std::string(WithoutBom(*text));
}

// An already cached list stays as it was, and the next Save of this file writes that list over the
// text; call Reset to have the new content read.
void VeltaStorageManager::SaveRawString(VeltaStorageFilename filename, const std::string& text) {
  AtomicFile::Write(ToPath(filename), text);
}
