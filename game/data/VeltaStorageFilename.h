#pragma once
#include <string>

// Names a storage file. The value name (not the number) is used in file
// paths and backup keys.
enum class VeltaStorageFilename : int {
  Main_Data = 0,
  Settings_Data = 1,
  Wallet_Data = 2,
  Purchaser_Data = 3,
};

// "Main_Data", ...; the number as text for a value without a name.
std::string ToString(VeltaStorageFilename filename);
