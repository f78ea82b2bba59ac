/*
 * Keeps the shared names and defaults in one place, so that code saving a value and code loading
 * it use the same text.
 */
#pragma once
#include <array>
#include <string>

// Application constants: sheet names, storage tags, defaults and links.
struct Const {
  struct SheetData {
    std::string name;       // sheet name
    std::string className;  // row type name
    // Members are initialized in declaration order, so name copies n before className moves from
    // it; swapping the two fields would leave name with a moved-from string.
    explicit SheetData(std::string n) : name(n), className(std::move(n)) {}
    SheetData(std::string n, std::string c) : name(std::move(n)), className(std::move(c)) {}
  };

  static inline const std::string DefaultAppVersion = "0.1.0";
  static constexpr int DefaultSkinId = 1;
  static inline const std::string GameDataTag = "GameData";
  // Stored values are found by these tags, so changing one makes existing settings unreachable.
  static inline const std::string VibrationTag = "Vibration";
  static inline const std::string LanguageDataTypeTag = "LanguageDataType";
  static inline const std::string LocalNotificationTag = "LocalNotification";
  // Not opened by the game; placeholders of the maker's links.
  static inline const std::string LineURL = "https://line.example/pathpaw";
  static inline const std::string FacebookURL = "https://social.example/pathpaw";
  static inline const std::string TwitterURL = "https://micro.example/pathpaw";
  static inline const std::string AvatarDataSheet = "AvatarData";
  static inline const std::string StageDataSheet = "StageData";
  // Repeats the two sheet names above as literals; keep them in step.
  static inline const std::array<SheetData, 2> BaseSheetNameList = {SheetData("AvatarData", "AvatarData"),
                                                                    SheetData("StageData", "StageData")};
};
