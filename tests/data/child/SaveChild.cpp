// Child process for the crash tests: saves the record and a setting, once or
// in a loop, so that the parent can kill it at chosen or random moments.
//   data_save_child save <stage>     one record save (main + backup), then one setting
//   data_save_child loop <stage>     the same for stage, stage+1, ... until killed;
//                                    writes one byte to stdout after each step
//   data_save_child fail-ok <stage>  one save whose failures must not stop the game;
//                                    prints the stage it holds afterwards
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/data/Const.h"
#include "game/data/GameDataManager.h"
#include "game/data/VeltaStorageManager.h"

namespace {
void Step(char mark) {
  // Unbuffered, so the parent sees every step at once.
  if (write(STDOUT_FILENO, &mark, 1) != 1) std::_Exit(3);
}

void SaveAll(int stage, bool marks) {
  GameData& d = GameDataManager::GameData();
  d.stage = stage;
  GameDataManager::SaveGameData();
  if (marks) Step('r');
  try {
    VeltaStorageManager::Save(VeltaStorageFilename::Settings_Data, "VolumeBGM", static_cast<float>(stage));
  } catch (const std::exception&) {
  }
  if (marks) Step('s');
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  const int stage = std::atoi(argv[2]);
  if (mode == "save") {
    SaveAll(stage, false);
    return 0;
  }
  if (mode == "fail-ok") {
    SaveAll(stage, false);
    std::printf("%d\n", GameDataManager::GameData().stage);
    return 0;
  }
  if (mode == "loop") {
    for (int s = stage;; ++s) SaveAll(s, true);
  }
  return 2;
}
