#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/data/JsonValue.h"

// Reads top-level JSON arrays. Rows are types with
//   template <class F> static void JsonFields(F& f) { f("id", &Row::id); ... }
// Members are matched to fields by exact, case-sensitive name; unknown
// members are ignored and missing (or null) ones keep the new row's value.
class JsonHelper {
 public:
  // Reads `{ "array": ` + json + `}` and returns its array. Raises
  // JsonValueError when the text is not JSON, the array is not a list, an
  // element is not a row object, or a member has the wrong kind.
  template <class T>
  static std::vector<T> JsonToArray(std::string_view json);

  using Rows = std::vector<std::shared_ptr<void>>;
  // Rows of the given registered row type, in text order.
  static Rows GetJsonArray(std::string_view json, std::type_index type);
  static Rows GetJsonArray(std::string_view json, const std::string& typeName);

  // Makes a row type known by name ("AvatarData" and "StageData" are).
  template <class T>
  static void RegisterRowType(const std::string& name);

 private:
  struct RowType {
    std::string name;
    std::type_index type;
    std::function<Rows(std::string_view)> read;
  };
  static std::vector<RowType>& Registry();
};

namespace jsonhelper_detail {
template <class T>
struct RowReader {
  T& row;
  const nlohmann::json& obj;
  size_t index;
  template <class M, class C>
  void operator()(const char* name, M C::*field) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    try {
      row.*field = JsonValue<M>::From(*it);
    } catch (const JsonValueError& e) {
      throw JsonValueError("row " + std::to_string(index) + ", member \"" + name + "\": " + e.what());
    }
  }
};

// Detects JsonFields by trying it with a do-nothing visitor.
struct Probe {
  template <class M, class C>
  void operator()(const char*, M C::*) {}
};
template <class T>
concept Reflected = requires(Probe& p) { T::JsonFields(p); };
}  // namespace jsonhelper_detail

template <class T>
std::vector<T> JsonHelper::JsonToArray(std::string_view json) {
  std::string text = "{ \"array\": ";
  text += json;
  text += "}";
  const nlohmann::json doc = jsonvalue::Parse(text);
  auto it = doc.find("array");
  if (it == doc.end() || !it->is_array()) throw JsonValueError("the text is not a JSON array");
  std::vector<T> out;
  out.reserve(it->size());
  size_t index = 0;
  for (const auto& e : *it) {
    if constexpr (jsonhelper_detail::Reflected<T>) {
      if (!e.is_object()) throw JsonValueError("row " + std::to_string(index) + " is not an object");
      T row{};
      jsonhelper_detail::RowReader<T> r{row, e, index};
      T::JsonFields(r);
      out.push_back(std::move(row));
    } else {
      out.push_back(JsonValue<T>::From(e));
    }
    ++index;
  }
  return out;
}

template <class T>
void JsonHelper::RegisterRowType(const std::string& name) {
  auto& reg = Registry();
  for (const auto& r : reg)
    if (r.name == name) return;
  reg.push_back(RowType{name, std::type_index(typeid(T)), [](std::string_view json) {
                          Rows rows;
                          for (T& row : JsonToArray<T>(json)) rows.push_back(std::make_shared<T>(std::move(row)));
                          return rows;
                        }});
}
