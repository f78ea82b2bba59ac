#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/data/JsonValue.h"

// Serialization<T> wraps a list, Serialization<TKey, TValue> a dictionary.
template <class... Ts>
class Serialization;

// JSON wrapper of a list: {"target": [ ... ]}.
template <class T>
class Serialization<T> {
 public:
  Serialization() = default;
  explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
  std::vector<T> ToList() const { return target; }

  std::vector<T> target;

  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (const T& v : target) arr.push_back(JsonValue<T>::To(v));
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["target"] = std::move(arr);
    return j;
  }
  std::string ToJsonText() const { return jsonvalue::Dump(ToJson()); }

  // A missing "target" reads as an empty list; anything that is not an
  // object, or a "target" that is not a list of T, raises JsonValueError.
  static Serialization FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw JsonValueError("expected an object with a \"target\" list");
    Serialization s;
    auto it = j.find("target");
    if (it == j.end() || it->is_null()) return s;
    if (!it->is_array()) throw JsonValueError("\"target\" is not a list");
    s.target.reserve(it->size());
    for (const auto& e : *it) s.target.push_back(JsonValue<T>::From(e));
    return s;
  }
  static Serialization FromJsonText(std::string_view text) { return FromJson(jsonvalue::Parse(text)); }
};

// JSON wrapper of a dictionary: {"keys": [...], "values": [...]}, position i
// of both lists being one pair.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
 public:
  Serialization() = default;
  explicit Serialization(std::map<TKey, TValue> dict) : target(std::move(dict)) {}
  const std::map<TKey, TValue>& ToDictionary() const { return target; }

  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array(), values = nlohmann::ordered_json::array();
    for (const auto& [k, v] : target) {
      keys.push_back(JsonValue<TKey>::To(k));
      values.push_back(JsonValue<TValue>::To(v));
    }
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
    return j;
  }
  std::string ToJsonText() const { return jsonvalue::Dump(ToJson()); }

  // Pairs 0..n-1 with n the shorter list's length; surplus entries are
  // dropped; a repeated key raises.
  static Serialization FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw JsonValueError("expected an object with \"keys\" and \"values\"");
    auto list = [&](const char* name) {
      auto it = j.find(name);
      if (it == j.end() || it->is_null()) return nlohmann::json::array();
      if (!it->is_array()) throw JsonValueError(std::string("\"") + name + "\" is not a list");
      return *it;
    };
    const nlohmann::json keys = list("keys"), values = list("values");
    Serialization s;
    const size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i)
      if (!s.target.emplace(JsonValue<TKey>::From(keys[i]), JsonValue<TValue>::From(values[i])).second)
        throw JsonValueError("repeated key in \"keys\"");
    return s;
  }
  static Serialization FromJsonText(std::string_view text) { return FromJson(jsonvalue::Parse(text)); }

  std::map<TKey, TValue> target;
};
