// A storage file's reader: the entry list and each entry's value wrapper.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzKey.h"
#include "game/data/VeltaStorageManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseFuzzKey();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto list = VeltaStorageManager::DeserializeList(text);
    for (const auto& entry : list) {
      try {
        (void)entry.Load<bool>();
      } catch (const std::exception&) {
      }
      try {
        (void)entry.Load<float>();
      } catch (const std::exception&) {
      }
      try {
        (void)entry.Load<std::string>();
      } catch (const std::exception&) {
      }
    }
    // A list that read must write and read back entry for entry.
    std::string written;
    try {
      written = VeltaStorageManager::SerializeList(list);
    } catch (const std::exception&) {
      return 0;  // text that is not UTF-8 is refused on writing
    }
    auto back = VeltaStorageManager::DeserializeList(written);
    if (back.size() != list.size()) __builtin_trap();
    for (size_t i = 0; i < back.size(); ++i)
      if (back[i].tag != list[i].tag || back[i].data != list[i].data) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
