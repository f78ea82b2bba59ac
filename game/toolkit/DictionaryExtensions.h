#pragma once

struct DictionaryExtensions {
  // The value of key if present, otherwise defaultValue. Works on std::map and std::unordered_map.
  template <class M, class K, class V>
  static typename M::mapped_type GetOrDefault(const M& map, const K& key, const V& defaultValue) {
    auto it = map.find(key);
    return it != map.end() ? it->second : typename M::mapped_type(defaultValue);
  }
};
