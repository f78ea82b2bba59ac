/*
 * Turns plain table sources into enciphered assets. Each source is read, checked and reduced to
 * the text to store, then enciphered with the given key and written under its asset name. The
 * checks throw on the first bad row, and the packing step adds the source path to the message.
 */
#include "TablePacker.h"

#include <set>
#include <stdexcept>

#include "engine/platform/AesStringCipher.h"
#include "engine/platform/AtomicFile.h"
#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/StageData.h"

namespace fs = std::filesystem;

namespace {
std::string ReadSource(const fs::path& p) {
  auto text = AtomicFile::Read(p);
  if (!text) throw std::runtime_error(p.string() + ": missing");
  return *text;
}

// Parsing and dumping again drops the layout whitespace and, with this JSON type, sorts object
// keys by name. Invalid JSON throws here.
std::string Compact(const std::string& json) { return nlohmann::json::parse(json).dump(); }

// Strips only the end of the text, such as the final line break an editor adds; leading blanks
// stay.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}
}  // namespace

std::string TablePacker::CheckAvatarTable(const std::string& json) {
  const auto rows = JsonHelper::JsonToArray<AvatarData>(json);
  std::set<int> ids;
  int lastStageValue = -1;
  bool hasDefaultSkin = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const AvatarData& r = rows[i];
    const std::string where = "skin row " + std::to_string(i) + " (id " + std::to_string(r.id) + ")";
    if (!ids.insert(r.id).second) throw std::runtime_error(where + ": repeated id");
    if (r.prefabName.empty()) throw std::runtime_error(where + ": no prefabName");
    switch (r.AcquisitionCondition()) {
      case AcquisitionCondition::Default:
        // Other Default skins are allowed, but only the one with id 1 satisfies the check after
        // the loop.
        hasDefaultSkin = hasDefaultSkin || r.id == 1;
        break;
      case AcquisitionCondition::Stage:
        // The goal handling takes the first Stage skin whose value reaches
        // the cleared count, so the values must rise through the table.
        if (r.value <= lastStageValue) throw std::runtime_error(where + ": Stage values must ascend");
        // Only the first Stage row can fail here: 0 passes the ascending test against the starting
        // -1 and is stopped by this line. Later rows already exceed a value of at least 1.
        if (r.value < 1) throw std::runtime_error(where + ": a Stage value must be at least 1");
        lastStageValue = r.value;
        break;
      case AcquisitionCondition::NotAvailable: break;
      default: throw std::runtime_error(where + ": unknown acquisitionCondition");
    }
  }
  if (!hasDefaultSkin) throw std::runtime_error("skin table: skin 1 must be a Default skin");
  return Compact(json);
}

std::string TablePacker::CheckStageTable(const std::string& json) {
  const auto rows = JsonHelper::JsonToArray<StageData>(json);
  if (rows.empty()) throw std::runtime_error("stage table: no stages");
  std::set<int> ids;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string where = "stage row " + std::to_string(i) + " (id " + std::to_string(rows[i].id) + ")";
    if (!ids.insert(rows[i].id).second) throw std::runtime_error(where + ": repeated id");
    if (rows[i].prefabName.empty()) throw std::runtime_error(where + ": no prefabName");
  }
  return Compact(json);
}

// Sources are handled in table order, so if the stage table is rejected, the avatar table has
// already been written.
void TablePacker::Pack(const fs::path& sources, const fs::path& out, const std::string& keyText) {
  struct Item {
    const char* source;
    const char* asset;
    // A plain function pointer, so a lambda used as a check must capture nothing.
    std::string (*check)(const std::string&);
  };
  const Item items[] = {
      {"AvatarData.json", "AvatarData", &CheckAvatarTable},
      {"StageData.json", "StageData", &CheckStageTable},
      {"DownloadDate.txt", "DownloadDate", [](const std::string& s) { return Trim(s); }},
  };
  for (const Item& it : items) {
    const fs::path src = sources / it.source;
    std::string plain;
    try {
      // The check runs before the write below, so a rejected source leaves its existing asset
      // untouched.
      plain = it.check(ReadSource(src));
    } catch (const std::exception& e) {
      throw std::runtime_error(src.string() + ": " + e.what());
    }
    AtomicFile::Write(out / it.asset, AesStringCipher::Encrypt(plain, keyText));
  }
}
