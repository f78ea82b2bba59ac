#pragma once
#include <any>
#include <map>
#include <stdexcept>
#include <string>

// Process-lifetime, memory-only cache of tagged values. Main thread only.
class LocalCacheManager {
 public:
  template <class T>
  static void Save(const std::string& tag, T value) {
    Map()[tag] = std::move(value);
  }
  // std::out_of_range when the tag is absent, std::bad_any_cast when the
  // value is not a T.
  template <class T>
  static T Load(const std::string& tag) {
    auto it = Map().find(tag);
    if (it == Map().end()) throw std::out_of_range("no cached value \"" + tag + "\"");
    return std::any_cast<T>(it->second);
  }
  template <class T>
  static T Load(const std::string& tag, T defaultValue) {
    return Exists(tag) ? Load<T>(tag) : defaultValue;
  }
  static bool Exists(const std::string& tag) { return Map().count(tag) != 0; }
  static bool Remove(const std::string& tag) { return Map().erase(tag) != 0; }
  static void Clear() { Map().clear(); }

 private:
  static std::map<std::string, std::any>& Map() {
    static std::map<std::string, std::any> map;
    return map;
  }
};
