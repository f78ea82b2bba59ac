#pragma once
#include <gtest/gtest.h>
#include <openssl/rand.h>

#include <filesystem>
#include <string>

#include "../platform/TempFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/GameDataManager.h"
#include "game/data/VeltaStorageManager.h"

// A random key text for one test: tests never carry the game's key.
inline std::string RandomKeyText() {
  unsigned char b[16];
  RAND_bytes(b, sizeof b);
  std::string s;
  for (unsigned char c : b) s += "0123456789abcdef"[c >> 4], s += "0123456789abcdef"[c & 15];
  return s;
}

// Forgets every cache of the data layer, as a new process start would.
inline void RestartDataLayer() {
  VeltaStorageManager::Reset();
  PlayerPrefs::Reload();
  GameDataManager::Unload();
}

// A fresh data folder and cipher key per test.
class DataFolderTest : public ::testing::Test {
 protected:
  TempFolder dir;
  std::string key = RandomKeyText();
  ScopedEnv dataEnv{"PATHPAW_DATA_DIR", dir.path().string()};
  ScopedEnv keyEnv{"PATHPAW_CIPHER_KEY", key};
  void SetUp() override { RestartDataLayer(); }
  void TearDown() override { RestartDataLayer(); }

  std::filesystem::path MainFile() const { return dir / "Main_Data.velta"; }
  std::filesystem::path SettingsFile() const { return dir / "Settings_Data.velta"; }
};
