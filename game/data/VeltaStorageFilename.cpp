/*
 * Gives storage files their names; paths, cache keys and backup keys build on this text, so
 * changing one detaches stored data.
 */
#include "game/data/VeltaStorageFilename.h"

std::string ToString(VeltaStorageFilename filename) {
  switch (filename) {
    case VeltaStorageFilename::Main_Data: return "Main_Data";
    case VeltaStorageFilename::Settings_Data: return "Settings_Data";
    case VeltaStorageFilename::Wallet_Data: return "Wallet_Data";
    case VeltaStorageFilename::Purchaser_Data: return "Purchaser_Data";
  }
  return std::to_string(static_cast<int>(filename));
}
