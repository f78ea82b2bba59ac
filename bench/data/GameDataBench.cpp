// The saved record's first load (main file and backup read, deciphered and
// parsed, the higher stage chosen) and its save (both copies, each an atomic
// rewrite with two fsyncs). The data folder is a fresh folder under $TMPDIR
// (or /tmp), so the numbers include that file system's fsync cost.
#include <benchmark/benchmark.h>
#include <openssl/rand.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/data/GameDataManager.h"
#include "game/data/VeltaStorageManager.h"

namespace {
struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data());
    setenv("PATHPAW_DATA_DIR", path.c_str(), 1);
    unsigned char b[16];
    RAND_bytes(b, sizeof b);
    std::string key;
    for (unsigned char c : b) key += "0123456789abcdef"[c >> 4], key += "0123456789abcdef"[c & 15];
    setenv("PATHPAW_CIPHER_KEY", key.c_str(), 1);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void Restart() {
  VeltaStorageManager::Reset();
  PlayerPrefs::Reload();
  GameDataManager::Unload();
}

// A record as a player has it after a while: stage 40, eight skins.
void SavePlayedRecord() {
  Restart();
  GameData& d = GameDataManager::GameData();
  d.stage = 40;
  for (int id = 2; id <= 9; ++id) {
    d.AddSkin(id);
    d.ChangeSkin(id);
  }
  GameDataManager::SaveGameData();
}

void BM_FirstGameDataLoad(benchmark::State& state) {
  Folder folder;
  SavePlayedRecord();
  for (auto _ : state) {
    Restart();
    benchmark::DoNotOptimize(GameDataManager::GameData().stage);
  }
  if (GameDataManager::GameData().stage != 40) state.SkipWithError("record did not read back");
}
BENCHMARK(BM_FirstGameDataLoad)->Unit(benchmark::kMicrosecond);

void BM_SaveGameData(benchmark::State& state) {
  Folder folder;
  SavePlayedRecord();
  for (auto _ : state) GameDataManager::SaveGameData();
}
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMicrosecond);

// The CPU part of a save: XML, shortening, cipher, no disk.
void BM_GameDataToString(benchmark::State& state) {
  Folder folder;
  SavePlayedRecord();
  GameData& d = GameDataManager::GameData();
  for (auto _ : state) benchmark::DoNotOptimize(GameDataManager::GameDataToString(d));
}
BENCHMARK(BM_GameDataToString)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
