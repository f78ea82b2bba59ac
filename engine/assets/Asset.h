#pragma once
#include <string>

// Base of everything the catalog loads. Assets are shared: the catalog keeps
// each address loaded while any handle (std::shared_ptr) to it lives.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& address() const { return address_; }

 private:
  friend class AssetCatalog;
  std::string address_;
};
