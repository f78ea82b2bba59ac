// The master data table reader: a JSON array of rows by row type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzKey.h"
#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/StageData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseFuzzKey();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)JsonHelper::JsonToArray<AvatarData>(text);
  } catch (const std::exception&) {
  }
  try {
    (void)JsonHelper::GetJsonArray(text, "StageData");
  } catch (const std::exception&) {
  }
  return 0;
}
