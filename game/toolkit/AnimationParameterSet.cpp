/*
 * Builds a list of typed animation parameters, either from a loaded controller or from a JSON
 * document. Load parses the text and hands it to FromJson, which resolves the controller first and
 * then reads the entries in order. The first bad value throws, so a caller gets a complete set or
 * none.
 */
#include "game/toolkit/AnimationParameterSet.h"

#include "engine/anim/AnimatorHash.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/DocumentError.h"

namespace {
ParameterType TypeOf(const nlohmann::json& j, const std::string& where) {
  if (j.is_number_integer()) {
    const int v = j.get<int>();
    // The range check keeps the cast within the named enumerators; other integers fall through to
    // the throw.
    if (v >= 0 && v <= 4) return static_cast<ParameterType>(v);
  } else if (j.is_string()) {
    // The order must match the values of ParameterType, since the index is cast to it: "INT" is
    // found at 3, which is ParameterType::INT.
    static const char* const names[] = {"NONE", "BOOL", "FLOAT", "INT", "TRIGGER"};
    for (int i = 0; i < 5; ++i)
      if (j.get<std::string>() == names[i]) return static_cast<ParameterType>(i);
  }
  throw DocumentError(where + ": \"type\" must be NONE, BOOL, FLOAT, INT, TRIGGER or 0..4");
}
}  // namespace

std::shared_ptr<AnimationParameterSet> AnimationParameterSet::FromController(
    std::shared_ptr<AnimatorController> controller) {
  auto set = std::make_shared<AnimationParameterSet>();
  // A null controller gives a set with no parameters.
  if (controller)
    for (const auto& p : controller->parameters) {
      ParameterType t = ParameterType::NONE;
      switch (p.type) {
        case AnimatorControllerParameterType::Float: t = ParameterType::FLOAT; break;
        case AnimatorControllerParameterType::Int: t = ParameterType::INT; break;
        case AnimatorControllerParameterType::Bool: t = ParameterType::BOOL; break;
        case AnimatorControllerParameterType::Trigger: t = ParameterType::TRIGGER; break;
      }
      set->parameterInfos.push_back({t, p.nameHash, p.name});
    }
  // Moved only after the loop, which still reads through this pointer.
  set->controller = std::move(controller);
  return set;
}

std::shared_ptr<AnimationParameterSet> AnimationParameterSet::FromJson(const nlohmann::json& doc,
                                                                       const std::string& file) {
  if (!doc.is_object()) throw DocumentError(file + ": an animation parameter set is a JSON object");
  auto set = std::make_shared<AnimationParameterSet>();
  if (doc.contains("controller")) {
    const auto& c = doc["controller"];
    if (!c.is_object() || !c.contains("asset") || !c["asset"].is_string())
      throw DocumentError(file + ": \"controller\" must be {\"asset\": address}");
    set->controller = Assets::Load<AnimatorController>(c["asset"].get<std::string>());
    if (!set->controller) throw DocumentError(file + ": controller " + c["asset"].get<std::string>() + " does not load");
  }
  if (doc.contains("parameterInfos")) {
    const auto& list = doc["parameterInfos"];
    if (!list.is_array()) throw DocumentError(file + ": \"parameterInfos\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      // The index counts from zero, so a message about parameterInfos[2] means the third entry.
      const std::string where = file + ": parameterInfos[" + std::to_string(i) + "]";
      const auto& e = list[i];
      if (!e.is_object()) throw DocumentError(where + " must be an object");
      AnimationParameterInfo info;
      // An entry without "type" reads as 0, which is NONE, and is accepted.
      info.type = TypeOf(e.value("type", nlohmann::json(0)), where);
      if (e.contains("name")) {
        if (!e["name"].is_string()) throw DocumentError(where + ": \"name\" must be text");
        info.name = e["name"].get<std::string>();
      }
      // A given hashName wins and is not compared with the name's hash. The name has to be read
      // first, because the fallback hashes it.
      if (e.contains("hashName")) {
        if (!e["hashName"].is_number_integer()) throw DocumentError(where + ": \"hashName\" must be a whole number");
        info.hashName = e["hashName"].get<int32_t>();
      } else {
        info.hashName = AnimatorStringToHash(info.name);
      }
      set->parameterInfos.push_back(std::move(info));
    }
  }
  return set;
}

std::shared_ptr<Asset> AnimationParameterSet::Load(const std::string& text, const std::string& file) {
  // Parsing with exceptions off turns a syntax error into a discarded value, so it is reported as
  // a DocumentError naming the file, like the other errors.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw DocumentError(file + ": not valid JSON");
  return FromJson(doc, file);
}
