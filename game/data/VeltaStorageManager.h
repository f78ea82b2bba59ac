#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/Serialization.h"
#include "game/data/VeltaStorageFilename.h"

// Small tagged values in named files of the data folder
// (<folder>/<name>.velta), each file cached in memory after its first access
// and rewritten whole on every change. Rewrites are atomic: a crash leaves
// the old or the new file, never a truncated one. Beside the files, a text
// value can have a backup copy in the preference store.
//
// File content: {"target":[{"tag":"<tag>","data":"<value wrapper as JSON text>"},...]}
// where the value wrapper is {"target":[<value>]}. Main thread only.
class VeltaStorageManager {
 public:
  // One tagged entry of a file.
  class DataSet {
   public:
    std::string tag;
    std::string data;

    template <class T>
    static DataSet CreateInstance(const std::string& tag, const T& value) {
      DataSet d;
      d.Save(tag, value);
      return d;
    }
    template <class T>
    void Save(const std::string& newTag, const T& value) {
      tag = newTag;
      data = Serialization<T>(std::vector<T>{value}).ToJsonText();
    }
    // Element 0 of the wrapper; JsonValueError when data is not a wrapper of
    // T or its list is empty.
    template <class T>
    T Load() const {
      auto list = Serialization<T>::FromJsonText(data).ToList();
      if (list.empty()) throw JsonValueError("entry \"" + tag + "\" holds no value");
      return list.front();
    }
  };

  static inline const std::string FileExtension = ".velta";
  // A storage file holds a handful of small entries; a larger one is not
  // read (it is set aside as damaged) rather than read whole into memory.
  static constexpr size_t MaxFileBytes = size_t{1} << 20;

  static std::filesystem::path ToPath(VeltaStorageFilename filename);
  // Forgets every cached file; the next access reads it from disk again.
  static void Reset();

  // Sets or adds the entry (an existing entry keeps its place) and rewrites
  // the file. Write failures (IOException) reach the caller; the cached list
  // holds the change already.
  template <class T>
  static void Save(VeltaStorageFilename filename, const std::string& tag, const T& value) {
    SaveDataSet(filename, tag, DataSet::CreateInstance(tag, value));
  }
  // The entry must exist (std::out_of_range otherwise).
  template <class T>
  static T Load(VeltaStorageFilename filename, const std::string& tag) {
    const DataSet* d = LoadDataSet(filename, tag);
    if (!d) throw std::out_of_range("storage " + ToString(filename) + " has no entry \"" + tag + "\"");
    return d->Load<T>();
  }
  template <class T>
  static T LoadOrDefault(VeltaStorageFilename filename, const std::string& tag, const T& defaultValue) {
    return Exists(filename, tag) ? Load<T>(filename, tag) : defaultValue;
  }
  // The cached list has the tag (exact, case-sensitive). The first access of
  // a damaged file other than Settings_Data raises once (see GetDataSetList).
  static bool Exists(VeltaStorageFilename filename, const std::string& tag);
  // The file exists on disk.
  static bool Exists(VeltaStorageFilename filename);
  // Removes the first entry with the tag and rewrites the file; nothing when
  // there is none.
  static void Remove(VeltaStorageFilename filename, const std::string& tag);

  // Save (failures dropped), then SaveBackup in every case.
  static void SaveAndBackup(VeltaStorageFilename filename, const std::string& tag, const std::string& value);
  // Preference-store entry "<file>?tag=<tag>" set and flushed.
  static void SaveBackup(VeltaStorageFilename filename, const std::string& tag, const std::string& value);
  static bool ExistsBackup(VeltaStorageFilename filename, const std::string& tag);
  // Empty text when the key is absent.
  static std::string LoadBackup(VeltaStorageFilename filename, const std::string& tag);
  static std::string BackupKey(VeltaStorageFilename filename, const std::string& tag);

  // A failed write whose result code says "disk full" (low 16 bits 0x70 or
  // 0x27) shows the alert (failure text as title, getDiskFullMessage() as
  // message); any other failure is raised again. An empty failure is
  // std::invalid_argument.
  static void IsDiskFull(std::exception_ptr failure, const std::function<std::string()>& getDiskFullMessage);
  // Where IsDiskFull shows its alert; the default writes a log line.
  static void SetAlert(std::function<void(const std::string& title, const std::string& message)> alert);

  // Copies the file as it is to <name>.velta.damaged, for an entry inside it
  // that did not read (the next save replaces the file).
  static void KeepDamagedCopy(VeltaStorageFilename filename);

  // The whole file as text / replaced by the text, without any JSON step and
  // without touching the cache.
  static std::string LoadRawString(VeltaStorageFilename filename);
  static void SaveRawString(VeltaStorageFilename filename, const std::string& text);

 private:
  static std::vector<DataSet>& GetDataSetList(VeltaStorageFilename filename);
  static void SaveDataSet(VeltaStorageFilename filename, const std::string& tag, DataSet entry);
  static const DataSet* LoadDataSet(VeltaStorageFilename filename, const std::string& tag);
  static void SaveList(VeltaStorageFilename filename, const std::vector<DataSet>& list);
  static std::vector<DataSet> LoadList(VeltaStorageFilename filename);

 public:
  // The file forms, public for tools and tests: text of a list and back
  // (JsonValueError for a text that is not a wrapper of entries).
  static std::string SerializeList(const std::vector<DataSet>& list);
  static std::vector<DataSet> DeserializeList(std::string_view text);

 private:
  static std::map<std::string, std::vector<DataSet>>& dataSetDictionary();
};

template <>
struct JsonValue<VeltaStorageManager::DataSet> {
  static nlohmann::ordered_json To(const VeltaStorageManager::DataSet& d) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["tag"] = d.tag;
    j["data"] = d.data;
    return j;
  }
  static VeltaStorageManager::DataSet From(const nlohmann::json& j);
};
