#pragma once
#include <string>

// A reference to an asset by its catalog address, as content stores it.
struct AssetReference {
  std::string address;
  const std::string& RuntimeKey() const { return address; }

  template <class F>
  static void Fields(F& f) {
    f.Add("address", &AssetReference::address);
  }
};
