/*
 * Loads both stored copies of the game record, whichever one was asked for, and reports the state
 * of each on err. Only then is one chosen and its XML written to out, so out carries nothing else
 * and can be redirected.
 */
#include "RecordInspector.h"

#include <optional>

#include "game/data/Const.h"
#include "game/data/GameDataManager.h"
#include "game/data/VeltaStorageManager.h"

namespace {
struct Found {
  std::string xml;
  int stage = 0;
};

// A missing copy and an unreadable one both come back empty; only the message on err tells them
// apart. Exceptions stop here, so a damaged main copy does not prevent the backup from being read.
std::optional<Found> Read(const char* what, const std::function<std::optional<std::string>()>& text,
                          std::ostream& err) {
  try {
    auto t = text();
    if (!t) {
      err << what << ": none\n";
      return std::nullopt;
    }
    Found f;
    f.xml = GameDataManager::DecipherRecordText(*t);
    // The text is also parsed, so a copy that deciphers but does not parse counts as unreadable.
    f.stage = GameDataManager::StringToGameData(*t).stage;
    err << what << ": stage " << f.stage << "\n";
    return f;
  } catch (const std::exception& e) {
    err << what << ": unreadable (" << e.what() << ")\n";
    return std::nullopt;
  }
}
}  // namespace

int RecordInspector::Print(Copy copy, std::ostream& out, std::ostream& err) {
  constexpr auto file = VeltaStorageFilename::Main_Data;
  auto main = Read(
      "main copy",
      [&]() -> std::optional<std::string> {
        if (!VeltaStorageManager::Exists(file, Const::GameDataTag)) return std::nullopt;
        return VeltaStorageManager::Load<std::string>(file, Const::GameDataTag);
      },
      err);
  auto backup = Read(
      "backup copy",
      [&]() -> std::optional<std::string> {
        if (!VeltaStorageManager::ExistsBackup(file, Const::GameDataTag)) return std::nullopt;
        return VeltaStorageManager::LoadBackup(file, Const::GameDataTag);
      },
      err);
  std::optional<Found> chosen;
  switch (copy) {
    case Copy::Main: chosen = main; break;
    case Copy::Backup: chosen = backup; break;
    // With main at stage 5 and backup at 7 the backup is taken; at equal stages the main copy
    // wins.
    case Copy::Effective:
      // The game's rule: the backup only when it is ahead or the main copy fails.
      chosen = main && (!backup || main->stage >= backup->stage) ? main : backup;
      break;
  }
  if (!chosen) {
    err << "no readable record (the game would start a new one)\n";
    return 1;
  }
  out << chosen->xml << "\n";
  return 0;
}
