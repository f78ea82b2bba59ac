/*
 * Gives the animation loaders small checked accessors over a parsed JSON tree. The readers look a
 * key up through Find, fall back to a default when it is absent, and report a wrong type through
 * Fail with the path built so far. Callers run ExpectObject first, because on a list the lookups
 * would find nothing and quietly give defaults.
 */
#pragma once
#include <cmath>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentError.h"

// Typed reads from animation documents; every failure names where it is.
namespace anim_json {

[[noreturn]] inline void Fail(const std::string& where, const std::string& what) {
  throw DocumentError(where + ": " + what);
}

inline void ExpectObject(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected an object, got " + j.dump());
}

// Rejects keys outside `allowed`, so a misspelt key is an error, not a silent default.
inline void OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) Fail(where, "unknown key '" + it.key() + "'");
  }
}

// An explicit null counts as absent, so it takes the default too. The pointer refers into j and is
// valid only while j lives unchanged.
inline const nlohmann::json* Find(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

inline std::string Text(const nlohmann::json& j, const char* key, const std::string& where, const std::string& def = {},
                        bool required = false) {
  const nlohmann::json* v = Find(j, key);
  if (!v) {
    // A key that is present but holds an empty text passes this test; callers that need content
    // check for it themselves.
    if (required) Fail(where, std::string("missing '") + key + "'");
    return def;
  }
  if (!v->is_string()) Fail(where + "." + key, "expected a text, got " + v->dump());
  return v->get<std::string>();
}

inline double Number(const nlohmann::json& j, const char* key, const std::string& where, double def) {
  const nlohmann::json* v = Find(j, key);
  if (!v) return def;
  if (!v->is_number()) Fail(where + "." + key, "expected a number, got " + v->dump());
  const double d = v->get<double>();
  if (!std::isfinite(d)) Fail(where + "." + key, "expected a finite number");
  return d;
}

inline bool Flag(const nlohmann::json& j, const char* key, const std::string& where, bool def) {
  const nlohmann::json* v = Find(j, key);
  if (!v) return def;
  if (!v->is_boolean()) Fail(where + "." + key, "expected true or false, got " + v->dump());
  return v->get<bool>();
}

inline const nlohmann::json& List(const nlohmann::json& j, const char* key, const std::string& where) {
  // Static because the function returns a reference, which must still be valid after the call when
  // the key is absent.
  static const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json* v = Find(j, key);
  if (!v) return empty;
  if (!v->is_array()) Fail(where + "." + key, "expected a list, got " + v->dump());
  return *v;
}

}  // namespace anim_json
