/*
 * Numbers the app's scenes, says how a recorded additive scene may be removed, and turns a scene
 * number into the string the scene loader is given.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldCodec.h"

// Scene identifiers; a scene's name is its identifier's name.
enum class GameScenes : int32_t {
  TransitionManager = 0,
  Main = 1,
  ContinueDialog = 2,
  SkinListDialog = 3,
  UnableWatchVideoDialog = 4,
  SettingsDialog = 5,
  SaveFailedDialog = 6,
  ApplicationExitConfirmDialog = 7,
  DebugOption = 8,
  SkinDialog = 9,
};

// SceneName takes its text from these pairs through EnumToString, so a new scene needs an entry
// here as well as in the enum.
ENUM_NAMES(GameScenes, {GameScenes::TransitionManager, "TransitionManager"}, {GameScenes::Main, "Main"},
           {GameScenes::ContinueDialog, "ContinueDialog"}, {GameScenes::SkinListDialog, "SkinListDialog"},
           {GameScenes::UnableWatchVideoDialog, "UnableWatchVideoDialog"},
           {GameScenes::SettingsDialog, "SettingsDialog"}, {GameScenes::SaveFailedDialog, "SaveFailedDialog"},
           {GameScenes::ApplicationExitConfirmDialog, "ApplicationExitConfirmDialog"},
           {GameScenes::DebugOption, "DebugOption"}, {GameScenes::SkinDialog, "SkinDialog"});

// How a recorded additive scene may be removed.
enum class SceneType : int32_t { Default = 0, ManualUnloadOnly = 1 };
// TransitionManager::_ResetScene passes over ManualUnloadOnly entries; an UnloadScene call for
// that scene still removes them.
ENUM_NAMES(SceneType, {SceneType::Default, "Default"}, {SceneType::ManualUnloadOnly, "ManualUnloadOnly"});

inline std::string SceneName(GameScenes scene) { return std::string(EnumToString(scene)); }
