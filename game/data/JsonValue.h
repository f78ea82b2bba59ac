#pragma once
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/FloatText.h"

// How one value is written to and read from JSON in the data layer's
// wrappers. Writing gives the compact form (members in the order written); reading accepts any JSON number
// for a numeric type and fails with JsonValueError on a wrong kind.
class JsonValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T, class Enable = void>
struct JsonValue {
  // Types of our own provide to_json / from_json.
  static nlohmann::ordered_json To(const T& v) { return nlohmann::ordered_json(v); }
  static T From(const nlohmann::json& j) { return j.get<T>(); }
};

template <>
struct JsonValue<bool> {
  static nlohmann::ordered_json To(bool v) { return v; }
  static bool From(const nlohmann::json& j) {
    if (!j.is_boolean()) throw JsonValueError("expected true or false");
    return j.get<bool>();
  }
};

template <class T>
struct JsonValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static nlohmann::ordered_json To(T v) { return v; }
  static T From(const nlohmann::json& j) {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw JsonValueError("number out of range");
        return static_cast<T>(u);
      }
      const auto s = j.get<int64_t>();
      if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        throw JsonValueError("number out of range");
      return static_cast<T>(s);
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        throw JsonValueError("expected a whole number in range");
      return static_cast<T>(d);
    }
    throw JsonValueError("expected a number");
  }
};

template <>
struct JsonValue<float> {
  // The shortest decimal that reads back as the same float ("0.1", not
  // "0.10000000149011612").
  static nlohmann::ordered_json To(float v) {
    if (!std::isfinite(v)) throw JsonValueError("JSON has no form for a non-finite number");
    return std::strtod(ShortestFloatText(v).c_str(), nullptr);
  }
  static float From(const nlohmann::json& j) {
    if (!j.is_number()) throw JsonValueError("expected a number");
    return j.get<float>();
  }
};

template <>
struct JsonValue<double> {
  static nlohmann::ordered_json To(double v) {
    if (!std::isfinite(v)) throw JsonValueError("JSON has no form for a non-finite number");
    return v;
  }
  static double From(const nlohmann::json& j) {
    if (!j.is_number()) throw JsonValueError("expected a number");
    return j.get<double>();
  }
};

template <>
struct JsonValue<std::string> {
  static nlohmann::ordered_json To(const std::string& v) { return v; }
  static std::string From(const nlohmann::json& j) {
    if (!j.is_string()) throw JsonValueError("expected a text");
    return j.get<std::string>();
  }
};

namespace jsonvalue {
// Compact text; invalid UTF-8 in a string raises instead of being written.
inline std::string Dump(const nlohmann::ordered_json& j) {
  try {
    return j.dump();
  } catch (const nlohmann::json::exception& e) {
    throw JsonValueError(std::string("cannot write JSON: ") + e.what());
  }
}
inline nlohmann::json Parse(std::string_view text) {
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) throw JsonValueError("not JSON");
  return j;
}
}  // namespace jsonvalue
