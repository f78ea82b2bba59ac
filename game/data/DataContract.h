#pragma once
#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The data-contract XML form of our record types. A type takes part with
//   static constexpr const char* ContractName = "GameData";
//   template <class V> static void DataMembers(V& v) { v("Data0", &T::field); ... }
// Member values go through an untyped middle form (ContractMember) so that
// all XML handling (pugixml) stays in one source file.

// Thrown for malformed XML, a foreign root element or a member that does not
// read as its type.
class DataContractError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace datacontract {
inline constexpr std::string_view kNamespace = "http://schemas.datacontract.org/2004/07/";
inline constexpr std::string_view kInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kArraysNamespace = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

struct Item {
  std::string name;  // local name: "int", "KeyValueOfintint", ...
  bool nil = false;
  std::string text;
  std::vector<std::pair<std::string, std::string>> children;  // local name, text ("Key", "Value")
};

struct Member {
  enum class Kind { Nil, Text, Items };
  std::string name;
  Kind kind = Kind::Nil;
  std::string text;
  std::vector<Item> items;
};

struct Document {
  std::string root;
  bool nil = false;  // a present root marked nil: no object
  std::vector<Member> members;
};

// Writes the standard form: the root in the contract namespace declaring the
// instance namespace as "i", members in ordinal order of their names, array
// items in the arrays namespace (prefix "a"), no declaration.
std::string Write(const Document& doc);
// Reads any standard form: prefixes, attribute order, white space and nil
// members as a data-contract serializer may write them. Members outside the
// contract namespace are ignored.
Document Read(std::string_view xml, std::string_view expectedRoot);

int64_t ParseInteger(std::string_view text, int64_t min, int64_t max);

template <class T, class Enable = void>
struct Codec;

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Put(const T& v, Member& m) {
    m.kind = Member::Kind::Text;
    m.text = std::to_string(v);
  }
  static void Get(const Member& m, T& v) {
    if (m.kind != Member::Kind::Text) throw DataContractError("member " + m.name + " is not a number");
    v = static_cast<T>(ParseInteger(m.text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
};

template <>
struct Codec<std::optional<std::string>> {
  static void Put(const std::optional<std::string>& v, Member& m) {
    m.kind = v ? Member::Kind::Text : Member::Kind::Nil;
    if (v) m.text = *v;
  }
  static void Get(const Member& m, std::optional<std::string>& v) {
    if (m.kind == Member::Kind::Items) throw DataContractError("member " + m.name + " is not a text");
    if (m.kind == Member::Kind::Nil)
      v.reset();
    else
      v = m.text;
  }
};

template <class T>
inline const char* ItemName();
template <>
inline const char* ItemName<int>() {
  return "int";
}
template <>
inline const char* ItemName<int64_t>() {
  return "long";
}

template <class T>
struct Codec<std::optional<std::vector<T>>> {
  static void Put(const std::optional<std::vector<T>>& v, Member& m) {
    if (!v) {
      m.kind = Member::Kind::Nil;
      return;
    }
    m.kind = Member::Kind::Items;
    for (const T& x : *v) m.items.push_back(Item{ItemName<T>(), false, std::to_string(x), {}});
  }
  static void Get(const Member& m, std::optional<std::vector<T>>& v) {
    if (m.kind == Member::Kind::Nil) {
      v.reset();
      return;
    }
    std::vector<T> out;
    if (m.kind == Member::Kind::Text && m.text.find_first_not_of(" \t\r\n") != std::string::npos)
      throw DataContractError("member " + m.name + " is not a list");
    for (const Item& it : m.items) {
      if (it.name != ItemName<T>() || it.nil) throw DataContractError("member " + m.name + " holds a foreign item");
      out.push_back(
          static_cast<T>(ParseInteger(it.text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())));
    }
    v = std::move(out);
  }
};

// Dictionaries are written as KeyValueOf<key><value> entries.
template <class V>
inline std::string PairName() {
  return std::string("KeyValueOfint") + ItemName<V>();
}

template <class V>
struct Codec<std::optional<std::map<int, V>>> {
  static void Put(const std::optional<std::map<int, V>>& v, Member& m) {
    if (!v) {
      m.kind = Member::Kind::Nil;
      return;
    }
    m.kind = Member::Kind::Items;
    for (const auto& [k, x] : *v)
      m.items.push_back(Item{PairName<V>(), false, {}, {{"Key", std::to_string(k)}, {"Value", std::to_string(x)}}});
  }
  static void Get(const Member& m, std::optional<std::map<int, V>>& v) {
    if (m.kind == Member::Kind::Nil) {
      v.reset();
      return;
    }
    std::map<int, V> out;
    for (const Item& it : m.items) {
      if (it.name != PairName<V>() || it.nil) throw DataContractError("member " + m.name + " holds a foreign item");
      const std::string *key = nullptr, *value = nullptr;
      for (const auto& [n, t] : it.children) {
        if (n == "Key" && !key) key = &t;
        if (n == "Value" && !value) value = &t;
      }
      if (!key || !value) throw DataContractError("member " + m.name + " has an entry without Key or Value");
      const int k = static_cast<int>(ParseInteger(*key, INT32_MIN, INT32_MAX));
      const V x = static_cast<V>(ParseInteger(*value, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
      if (!out.emplace(k, x).second) throw DataContractError("member " + m.name + " repeats a key");
    }
    v = std::move(out);
  }
};

template <class T>
struct Writer {
  const T& obj;
  Document& doc;
  template <class M>
  void operator()(const char* name, M T::*field) {
    Member m;
    m.name = name;
    Codec<M>::Put(obj.*field, m);
    doc.members.push_back(std::move(m));
  }
};

template <class T>
struct Reader {
  T& obj;
  const Document& doc;
  template <class M>
  void operator()(const char* name, M T::*field) {
    for (const Member& m : doc.members)
      if (m.name == name) {
        Codec<M>::Get(m, obj.*field);
        return;
      }
  }
};
}  // namespace datacontract

// A dictionary entry of the form, for maps of int to int.
struct KeyValueOfintint {
  int Key = 0;
  int Value = 0;
  KeyValueOfintint() = default;
  explicit KeyValueOfintint(const std::pair<const int, int>& pair) : Key(pair.first), Value(pair.second) {}
  static constexpr const char* ContractName = "KeyValueOfintint";
  template <class V>
  static void DataMembers(V& v) {
    v("Key", &KeyValueOfintint::Key);
    v("Value", &KeyValueOfintint::Value);
  }
};
