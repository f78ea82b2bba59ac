#pragma once
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "game/data/JsonHelper.h"
#include "game/shell/SingletonBehaviour.h"

// Master data tables: text assets "Data/<sheet>" holding the enciphered JSON
// array of a sheet's rows. Each sheet is loaded on its first request and
// kept for the component's life. Rows are shared with the cache and never
// changed; the lists handed out are the caller's own.
class SpreadsheetDataManager : public SingletonBehaviour<SpreadsheetDataManager> {
 public:
  // Loads the export date, unless this is a duplicate (then it removes itself).
  void Awake() override;

  // Rows of the sheet, in table order, as a new list. Loads the sheet when it
  // is not cached; a load failure (missing asset, text that does not
  // decipher, not a JSON array of T) raises and caches nothing.
  template <class T>
  std::vector<std::shared_ptr<const T>> GetBaseDataList(const std::string& worksheetName);
  // Reads the sheet as rows of T, replacing any earlier list; true when
  // cached afterwards.
  template <class T>
  bool LoadAndCache(const std::string& worksheetName);
  bool ExistsDataList(const std::string& worksheetName) const { return dataDictionary_.count(worksheetName) != 0; }

  const std::optional<std::string>& DownloadDateString() const { return downloadDate_; }

  // The deciphered text of "Data/<assetName>".
  static std::string LoadData(const std::string& assetName);

 private:
  struct Sheet {
    std::type_index type;
    std::vector<std::shared_ptr<const void>> rows;
  };
  std::map<std::string, Sheet> dataDictionary_;
  std::optional<std::string> downloadDate_;
};

template <class T>
bool SpreadsheetDataManager::LoadAndCache(const std::string& worksheetName) {
  const std::string text = LoadData(worksheetName);
  Sheet sheet{std::type_index(typeid(T)), {}};
  for (T& row : JsonHelper::JsonToArray<T>(text)) sheet.rows.push_back(std::make_shared<const T>(std::move(row)));
  dataDictionary_.insert_or_assign(worksheetName, std::move(sheet));
  return ExistsDataList(worksheetName);
}

template <class T>
std::vector<std::shared_ptr<const T>> SpreadsheetDataManager::GetBaseDataList(const std::string& worksheetName) {
  if (!ExistsDataList(worksheetName)) LoadAndCache<T>(worksheetName);
  const Sheet& sheet = dataDictionary_.at(worksheetName);
  // Rows keep the type they were read as; asking for another is a bug.
  if (sheet.type != std::type_index(typeid(T)))
    throw std::logic_error("sheet '" + worksheetName + "' was read as " + sheet.type.name() + ", not " +
                           typeid(T).name());
  std::vector<std::shared_ptr<const T>> out;
  out.reserve(sheet.rows.size());
  for (const auto& r : sheet.rows) out.push_back(std::static_pointer_cast<const T>(r));
  return out;
}
