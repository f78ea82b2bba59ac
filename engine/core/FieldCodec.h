/*
 * Chooses at compile time, from a field's C++ type, how its document value is checked and read and
 * how it is carried over to a clone. List and struct codecs call the codecs of their elements,
 * passing the same ReadContext or CloneMap down, so nested data needs no extra code. A value of
 * the wrong shape throws FieldError. The bodies of the reference Pick and of the struct codec are
 * in FieldList.h, because they need the complete GameObject and FieldList.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentError.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// How each field type is read from a document and copied on Instantiate.
// Specialise FieldCodec<T> for a new field type; structs with a static
// template Fields(list) function and enums with EnumNames are handled here.

class GameObject;
class Component;
class Asset;
template <class T>
class FieldList;

// Enum name table: ENUM_NAMES(MyEnum, {MyEnum::A, "A"}, {MyEnum::B, "B"})
template <class E>
struct EnumNames;
// Use it in the global namespace, where EnumNames is declared, and before the first codec or name
// lookup for that enum. The variadic part takes in the commas inside the braced pairs.
#define ENUM_NAMES(E, ...)                                              \
  template <>                                                           \
  struct EnumNames<E> {                                                 \
    static constexpr std::pair<E, std::string_view> entries[] = {__VA_ARGS__}; \
  }

// EnumNames has no general definition, so an enum without a table simply fails this test instead
// of breaking the build.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

// The first entry with the value wins when two names share one. An enum without a table, or a
// value not in it, gives an empty view.
template <class E>
std::string_view EnumToString(E value) {
  if constexpr (NamedEnum<E>) {
    for (const auto& [v, n] : EnumNames<E>::entries)
      if (v == value) return n;
  }
  return {};
}

// The match is exact, including case. On failure out keeps its old value, so a caller may pass the
// field itself.
template <class E>
bool EnumFromString(std::string_view text, E& out) {
  if constexpr (NamedEnum<E>) {
    for (const auto& [v, n] : EnumNames<E>::entries)
      if (n == text) {
        out = v;
        return true;
      }
  }
  return false;
}

// Only checks that the call compiles; Fields is not run. A type that inherits Fields from its base
// passes too, with just the base's fields in its table.
template <class T>
concept ReflectedStruct = requires(FieldList<T>& f) { T::Fields(f); };

// Resolvers implemented by the document reader.
Object* ResolveDocumentRef(const nlohmann::json& value, const std::string& componentType, ReadContext& ctx,
                           const std::function<Object*(GameObject*)>& pick);
std::shared_ptr<Asset> LoadDocumentAsset(const std::string& address, const std::type_info& type, ReadContext& ctx);
GameObject* LoadDocumentTemplate(const std::string& address, ReadContext& ctx);

// Enable is there for the enable_if specialisations below; a type must match no more than one of
// them. The assertion depends on T, so it fires only when a field of an unsupported type is really
// used.
template <class T, class Enable = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

namespace field_detail {
inline float Number(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
  return j.get<float>();
}
// out needs room for maxN values. Entries the document leaves out are not written, so a caller
// with an optional tail fills in defaults first: a colour [1, 0, 0] leaves v[3] at its preset 1. A
// bad element throws after earlier ones were written, which is why callers read into a local array
// and assign the field last.
inline void Floats(const nlohmann::json& j, float* out, size_t minN, size_t maxN) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    throw FieldError("expected an array of " + std::to_string(minN) + (minN == maxN ? "" : "-" + std::to_string(maxN)) +
                     " numbers, got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) out[i] = Number(j[i]);
}
}  // namespace field_detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    if constexpr (std::is_integral_v<T>) {
      // The JSON parser stores 2.0 as a floating-point number, so an integer field accepts 2 but
      // refuses 2.0.
      if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + j.dump());
    }
    out = j.get<T>();
  }
  static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& j, bool& out, ReadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
    out = j.get<bool>();
  }
  static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, ReadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    out = j.get<std::string>();
  }
  static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, E& out, ReadContext&) {
    if (j.is_number_integer()) {
      // Numbers are cast without a look at the name table, which makes them the only way to set an
      // enum that has none: there, every text ends as an unknown value.
      out = static_cast<E>(j.get<long long>());
    } else if (j.is_string()) {
      if (!EnumFromString(j.get<std::string>(), out)) throw FieldError("unknown value " + j.dump());
    } else {
      throw FieldError("expected an enumeration name or number, got " + j.dump());
    }
  }
  static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const nlohmann::json& j, Vector2& out, ReadContext&) {
    // Can stay uninitialised, since Floats throws unless exactly two numbers are present.
    float v[2];
    field_detail::Floats(j, v, 2, 2);
    out = {v[0], v[1]};
  }
  static void Copy(const Vector2& s, Vector2& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(const nlohmann::json& j, Vector3& out, ReadContext&) {
    // Two numbers are enough: [3, 4] reads as (3, 4, 0).
    float v[3] = {0, 0, 0};
    field_detail::Floats(j, v, 2, 3);
    out = {v[0], v[1], v[2]};
  }
  static void Copy(const Vector3& s, Vector3& d, const CloneMap&) { d = s; }
};

// A rotation is Euler degrees [x, y, z] or just the z angle.
template <>
struct FieldCodec<Quaternion> {
  static void Read(const nlohmann::json& j, Quaternion& out, ReadContext&) {
    if (j.is_number()) {
      out = Quaternion::Euler(0, 0, j.get<float>());
      return;
    }
    float v[3];
    field_detail::Floats(j, v, 3, 3);
    out = Quaternion::Euler(v[0], v[1], v[2]);
  }
  static void Copy(const Quaternion& s, Quaternion& d, const CloneMap&) { d = s; }
};

// A colour is [r, g, b(, a)] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  // Defined in FieldCodec.cpp; a member of a full specialisation is an ordinary function, so its
  // body there is compiled once.
  static void Read(const nlohmann::json& j, Color& out, ReadContext&);
  static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Rect> {
  static void Read(const nlohmann::json& j, Rect& out, ReadContext&) {
    float v[4];
    field_detail::Floats(j, v, 4, 4);
    out = {v[0], v[1], v[2], v[3]};
  }
  static void Copy(const Rect& s, Rect& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static void Read(const nlohmann::json& j, std::vector<E>& out, ReadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
    // Clearing first makes resize build every element anew. Without it a struct element would keep
    // old values in the fields its document entry omits.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<E>::Read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        // Each level puts its place in front while the error travels out, so a bad third number in
        // a list field "points" is reported as "points: [2]: expected a number, ...".
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static void Copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& m) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::Copy(s[i], d[i], m);
  }
};

// Assets held by counted handles; {"asset": "Address"} or null.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<A>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
      throw FieldError("expected {\"asset\": address}, got " + j.dump());
    // The cast does no check of its own; it relies on typeid(A) having been given to the load.
    out = std::static_pointer_cast<A>(LoadDocumentAsset(j["asset"].get<std::string>(), typeid(A), ctx));
  }
  // Original and clone share one asset; only the handle is copied.
  static void Copy(const std::shared_ptr<A>& s, std::shared_ptr<A>& d, const CloneMap&) { d = s; }
};

// Weak references: {"ref": "Root/Child", "component": "Type"} within the
// document, or {"asset": "Address"} for a template (its root or component).
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    auto pick = [](GameObject* go) -> Object* { return Pick(go); };
    if (j.is_object() && j.contains("asset")) {
      if (!j["asset"].is_string()) throw FieldError("expected an asset address, got " + j.dump());
      GameObject* root = LoadDocumentTemplate(j["asset"].get<std::string>(), ctx);
      // The template's root is searched by the field's type alone; a "component" key beside
      // "asset" is not looked at.
      T* target = static_cast<T*>(pick(root));
      if (!target) throw FieldError("template " + j["asset"].dump() + " has no such component");
      out = target;
      return;
    }
    std::string comp = j.is_object() && j.contains("component") && j["component"].is_string()
                           ? j["component"].get<std::string>()
                           : std::string();
    // A component named in the document is found by that name, not by T, so the cast has to be
    // checked here: naming another type of component yields null and the error below.
    T* t = dynamic_cast<T*>(ResolveDocumentRef(j, comp, ctx, pick));
    if (!t) throw FieldError("reference " + j.dump() + " is not of the field's type");
    out = t;
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) {
    // The clone map decides which object the copy points to. Its answer is cast without a check,
    // so it must be of the same type as p. An empty reference, or one whose target Get no longer
    // returns, is copied as null.
    T* p = s.Get();
    d = p ? static_cast<T*>(m.Map(p)) : nullptr;
  }
  // Finds the part of go that a Ref<T> can hold: the object itself or one of its components.
  static Object* Pick(GameObject* go);
};

template <class S>
struct FieldCodec<S, std::enable_if_t<ReflectedStruct<S>>> {
  // The table is shared by all values of S. Read changes only the fields named in the document, so
  // the others keep what they had; Copy goes through every listed field.
  static const FieldList<S>& List();
  static void Read(const nlohmann::json& j, S& out, ReadContext& ctx);
  static void Copy(const S& s, S& d, const CloneMap& m);
};
