/*
 * Turns the JSON text of an animator controller into an AnimatorController and looks up its states
 * and parameters by hash. Load and Parse both lead to FromJson, where a Reader fills a new
 * controller in place, parameters first, then clips, then layers. That order matters because
 * states and transitions refer to parameters by index and take their clips from what has already
 * been read. References by name are resolved during loading, and bad input ends in Fail with the
 * path of the offending value. FindState and FindParameter then serve lookups on the finished data
 * by plain scans that give -1 when nothing matches.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/Engine.h"

using anim_json::Fail;

namespace {
using ParamType = AnimatorControllerParameterType;

// Matches the exact, case-sensitive spelling. There is no return after the last line, so this
// relies on Fail not returning, as do several functions below.
ParamType ReadParamType(const std::string& s, const std::string& where) {
  if (s == "Float") return ParamType::Float;
  if (s == "Int") return ParamType::Int;
  if (s == "Bool") return ParamType::Bool;
  if (s == "Trigger") return ParamType::Trigger;
  Fail(where, "expected a type Float, Int, Bool or Trigger, got \"" + s + "\"");
}

// Checks only that the mode exists. Whether it suits the parameter is decided later by ModeFits,
// once the parameter is known.
AnimatorConditionMode ReadMode(const std::string& s, const std::string& where) {
  if (s == "If") return AnimatorConditionMode::If;
  if (s == "IfNot") return AnimatorConditionMode::IfNot;
  if (s == "Greater") return AnimatorConditionMode::Greater;
  if (s == "Less") return AnimatorConditionMode::Less;
  if (s == "Equals") return AnimatorConditionMode::Equals;
  if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
  Fail(where, "expected a mode If, IfNot, Greater, Less, Equals or NotEqual, got \"" + s + "\"");
}

// Says which modes make sense for which parameter type. IfNot is for Bool only, so a Trigger can
// be tested with If but not for being unset. Equals and NotEqual take Int only: a Float compared
// with Equals is rejected at load, while Greater and Less accept both number types.
bool ModeFits(AnimatorConditionMode m, ParamType t) {
  switch (m) {
    case AnimatorConditionMode::If: return t == ParamType::Bool || t == ParamType::Trigger;
    case AnimatorConditionMode::IfNot: return t == ParamType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return t == ParamType::Float || t == ParamType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return t == ParamType::Int;
  }
  return false;
}

// Holds a reference to the controller, which must outlive the reader. A failure midway leaves that
// controller partly filled, so FromJson hands it out only after Read has finished.
class Reader {
 public:
  Reader(AnimatorController& c, std::string file) : c_(c), file_(std::move(file)) {}

  // Keep this order: ReadLayer calls ParamIndex and ReadClipRef, which search c_.parameters and
  // c_.clips, so both must be complete before the first layer is read.
  void Read(const nlohmann::json& doc) {
    anim_json::ExpectObject(doc, file_);
    anim_json::OnlyKeys(doc, {"parameters", "clips", "layers"}, file_);
    ReadParameters(anim_json::List(doc, "parameters", file_));
    if (const nlohmann::json* clips = anim_json::Find(doc, "clips")) {
      anim_json::ExpectObject(*clips, file_ + ".clips");
      for (auto it = clips->begin(); it != clips->end(); ++it)
        c_.clips[it.key()] = AnimationClip::FromJson(it.value(), it.key(), file_ + ".clips." + it.key());
    }
    const nlohmann::json& layers = anim_json::List(doc, "layers", file_);
    if (layers.empty()) Fail(file_ + ".layers", "a controller needs at least one layer");
    // Layer names must be unique because they form the first part of each state's full-path hash.
    // The check runs after ReadLayer has appended the layer, which is why it looks at
    // layers.back().
    std::set<std::string> names;
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string lw = file_ + ".layers[" + std::to_string(i) + "]";
      ReadLayer(layers[i], lw);
      if (!names.insert(c_.layers.back().name).second) Fail(lw + ".name", "two layers are named \"" + c_.layers.back().name + "\"");
    }
  }

 private:
  void ReadParameters(const nlohmann::json& list) {
    // Uniqueness is tested on the hash, not the text. This catches a repeated name and also two
    // different names that hash alike, since FindParameter could reach only the first of them.
    std::set<int> hashes;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string pw = file_ + ".parameters[" + std::to_string(i) + "]";
      const auto& p = list[i];
      anim_json::ExpectObject(p, pw);
      anim_json::OnlyKeys(p, {"name", "type", "default"}, pw);
      AnimatorControllerParameter param;
      param.name = anim_json::Text(p, "name", pw, {}, true);
      if (param.name.empty()) Fail(pw + ".name", "a parameter needs a name");
      param.nameHash = AnimatorStringToHash(param.name);
      param.type = ReadParamType(anim_json::Text(p, "type", pw, {}, true), pw + ".type");
      // Without a "default" key, the parameter keeps the initial values of its struct. Only the
      // field that matches the type is written.
      if (const nlohmann::json* d = anim_json::Find(p, "default")) {
        switch (param.type) {
          case ParamType::Float: param.defaultFloat = static_cast<float>(anim_json::Number(p, "default", pw, 0.0)); break;
          case ParamType::Int:
            // A number written with a fraction part is refused even when it is whole: 3 passes,
            // 3.0 does not.
            if (!d->is_number_integer()) Fail(pw + ".default", "expected a whole number, got " + d->dump());
            param.defaultInt = d->get<int>();
            break;
          case ParamType::Bool:
          case ParamType::Trigger: param.defaultBool = anim_json::Flag(p, "default", pw, false); break;
        }
      }
      if (!hashes.insert(param.nameHash).second)
        Fail(pw + ".name", "parameter \"" + param.name + "\" has the id of an earlier parameter");
      c_.parameters.push_back(std::move(param));
    }
  }

  // Accepts either the name of a clip from this controller's "clips" or an object whose sole key
  // is "asset". States naming the same clip share one AnimationClip object. An object with a
  // second key beside "asset" falls through to the final error.
  std::shared_ptr<AnimationClip> ReadClipRef(const nlohmann::json& j, const std::string& where) {
    if (j.is_string()) {
      auto it = c_.clips.find(j.get<std::string>());
      if (it == c_.clips.end()) Fail(where, "no clip named " + j.dump() + " in \"clips\"");
      return it->second;
    }
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
      const std::string address = j["asset"].get<std::string>();
      AssetCatalog& cat = Engine::Current().assets();
      auto clip = cat.Load<AnimationClip>(address);
      if (!clip) Fail(where, "missing clip asset '" + address + "' (" + cat.lastError() + ")");
      return clip;
    }
    Fail(where, "expected a clip name or {\"asset\": address}, got " + j.dump());
  }

  // Finds by hash, then compares the text, because an unknown name could share its hash with a
  // declared parameter. The index returned stays valid since parameters are not added once layers
  // are being read.
  int ParamIndex(const std::string& name, const std::string& where) const {
    const int i = c_.FindParameter(AnimatorStringToHash(name));
    if (i < 0 || c_.parameters[i].name != name) Fail(where, "unknown parameter \"" + name + "\"");
    return i;
  }

  // Needs the layer to hold all its state names already, because the destination is stored as an
  // index into layer.states. A transition can therefore only lead to a state of its own layer.
  AnimatorStateTransition ReadTransition(const nlohmann::json& t, const AnimatorControllerLayer& layer,
                                         const std::string& where) {
    anim_json::ExpectObject(t, where);
    anim_json::OnlyKeys(t, {"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                            "canTransitionToSelf"},
                        where);
    AnimatorStateTransition tr;
    const std::string to = anim_json::Text(t, "to", where, {}, true);
    // The test below relies on destination starting out negative. State names are unique within a
    // layer, so at most one state matches.
    for (size_t s = 0; s < layer.states.size(); ++s)
      if (layer.states[s].name == to) tr.destination = static_cast<int>(s);
    if (tr.destination < 0) Fail(where + ".to", "no state \"" + to + "\" in layer \"" + layer.name + "\"");
    tr.hasExitTime = anim_json::Flag(t, "hasExitTime", where, false);
    tr.exitTime = static_cast<float>(anim_json::Number(t, "exitTime", where, 1.0));
    tr.duration = static_cast<float>(anim_json::Number(t, "duration", where, 0.0));
    tr.hasFixedDuration = anim_json::Flag(t, "fixedDuration", where, true);
    tr.offset = static_cast<float>(anim_json::Number(t, "offset", where, 0.0));
    tr.canTransitionToSelf = anim_json::Flag(t, "canTransitionToSelf", where, true);
    if (tr.exitTime < 0.0f) Fail(where + ".exitTime", "expected 0 or more");
    if (tr.duration < 0.0f) Fail(where + ".duration", "expected 0 or more");
    if (tr.offset < 0.0f || tr.offset > 1.0f) Fail(where + ".offset", "expected a normalised time 0..1");
    const nlohmann::json& conds = anim_json::List(t, "conditions", where);
    for (size_t i = 0; i < conds.size(); ++i) {
      const std::string cw = where + ".conditions[" + std::to_string(i) + "]";
      const auto& c = conds[i];
      anim_json::ExpectObject(c, cw);
      anim_json::OnlyKeys(c, {"parameter", "mode", "threshold"}, cw);
      AnimatorCondition cond;
      cond.parameter = ParamIndex(anim_json::Text(c, "parameter", cw, {}, true), cw + ".parameter");
      // The mode defaults to If, so naming a Bool or Trigger parameter is enough. A Float or Int
      // condition must state its mode, or ModeFits rejects it.
      cond.mode = ReadMode(anim_json::Text(c, "mode", cw, "If"), cw + ".mode");
      cond.threshold = static_cast<float>(anim_json::Number(c, "threshold", cw, 0.0));
      if (!ModeFits(cond.mode, c_.parameters[cond.parameter].type))
        Fail(cw + ".mode", "this mode does not apply to parameter \"" + c_.parameters[cond.parameter].name + "\"");
      tr.conditions.push_back(cond);
    }
    if (tr.conditions.empty() && !tr.hasExitTime)
      Fail(where, "a transition needs conditions or an exit time, or it would fire every frame");
    return tr;
  }

  // Builds the layer locally in two passes over the states, names first and contents second, and
  // appends it to the controller at the end. Until then c_.layers.empty() means that this is the
  // first layer.
  void ReadLayer(const nlohmann::json& l, const std::string& lw) {
    anim_json::ExpectObject(l, lw);
    anim_json::OnlyKeys(l, {"name", "weight", "defaultState", "states", "anyState"}, lw);
    AnimatorControllerLayer layer;
    layer.name = anim_json::Text(l, "name", lw, c_.layers.empty() ? "Base Layer" : std::string());
    if (layer.name.empty()) Fail(lw + ".name", "a layer needs a name");
    // The first layer gets weight 1 whatever the document says; a "weight" key there is allowed
    // but not read.
    layer.defaultWeight = c_.layers.empty() ? 1.0f : static_cast<float>(anim_json::Number(l, "weight", lw, 1.0));
    if (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f) Fail(lw + ".weight", "expected a weight 0..1");

    const nlohmann::json& states = anim_json::List(l, "states", lw);
    if (states.empty()) Fail(lw + ".states", "a layer needs at least one state");
    // Names first, so transitions may lead to later states.
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string sw = lw + ".states[" + std::to_string(i) + "]";
      anim_json::ExpectObject(states[i], sw);
      AnimatorState s;
      s.name = anim_json::Text(states[i], "name", sw, {}, true);
      if (s.name.empty()) Fail(sw + ".name", "a state needs a name");
      for (const auto& other : layer.states)
        if (other.name == s.name) Fail(sw + ".name", "two states are named \"" + s.name + "\"");
      s.nameHash = AnimatorStringToHash(s.name);
      // State "Run" in layer "Base Layer" gets the hash of "Base Layer.Run" here, besides the hash
      // of "Run" above. FindState accepts either one.
      s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
      layer.states.push_back(std::move(s));
    }
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string sw = lw + ".states[" + std::to_string(i) + "]";
      const auto& sj = states[i];
      anim_json::OnlyKeys(sj, {"name", "clip", "speed", "speedParameter", "tag", "behaviours", "transitions"}, sw);
      // This reference stays valid because the second pass adds no states to the vector.
      AnimatorState& s = layer.states[i];
      if (const nlohmann::json* clip = anim_json::Find(sj, "clip")) s.clip = ReadClipRef(*clip, sw + ".clip");
      s.speed = static_cast<float>(anim_json::Number(sj, "speed", sw, 1.0));
      const std::string sp = anim_json::Text(sj, "speedParameter", sw);
      if (!sp.empty()) {
        s.speedParameter = ParamIndex(sp, sw + ".speedParameter");
        if (c_.parameters[s.speedParameter].type != ParamType::Float)
          Fail(sw + ".speedParameter", "expected a Float parameter");
      }
      s.tagHash = AnimatorStringToHash(anim_json::Text(sj, "tag", sw));
      const nlohmann::json& bs = anim_json::List(sj, "behaviours", sw);
      for (size_t b = 0; b < bs.size(); ++b) {
        const std::string bw = sw + ".behaviours[" + std::to_string(b) + "]";
        anim_json::ExpectObject(bs[b], bw);
        const std::string type = anim_json::Text(bs[b], "type", bw, {}, true);
        const auto* entry = StateMachineBehaviourRegistry::Find(type);
        if (!entry) Fail(bw + ".type", "unknown state behaviour \"" + type + "\"");
        // Read once now so that field errors surface at load, not at bind.
        auto probe = entry->create();
        entry->read(*probe, bs[b], bw);
        // Only the type name and its JSON are kept, not the probe, so instances can be created
        // from them later.
        s.behaviours.push_back({type, bs[b]});
      }
      const nlohmann::json& ts = anim_json::List(sj, "transitions", sw);
      for (size_t t = 0; t < ts.size(); ++t)
        s.transitions.push_back(ReadTransition(ts[t], layer, sw + ".transitions[" + std::to_string(t) + "]"));
    }
    const nlohmann::json& any = anim_json::List(l, "anyState", lw);
    for (size_t t = 0; t < any.size(); ++t)
      layer.anyStateTransitions.push_back(ReadTransition(any[t], layer, lw + ".anyState[" + std::to_string(t) + "]"));

    const std::string def = anim_json::Text(l, "defaultState", lw);
    if (!def.empty()) {
      // Clearing the index first makes an unknown name detectable. When the key is absent, the
      // layer keeps its initial defaultState.
      layer.defaultState = -1;
      for (size_t s = 0; s < layer.states.size(); ++s)
        if (layer.states[s].name == def) layer.defaultState = static_cast<int>(s);
      if (layer.defaultState < 0) Fail(lw + ".defaultState", "no state \"" + def + "\"");
    }
    c_.layers.push_back(std::move(layer));
  }

  AnimatorController& c_;
  std::string file_;
};
}  // namespace

// Tests both hashes of a state before moving to the next, so the earliest state in document order
// wins if several match.
int AnimatorControllerLayer::FindState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].fullPathHash == hash || states[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// Compares hashes alone. A caller that has the name and must be certain should compare it too, as
// ParamIndex does.
int AnimatorController::FindParameter(int hash) const {
  // Controllers hold a handful of parameters; a scan beats a map here.
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// The file string serves both as the controller's name and as the start of each error path, such
// as file.layers[0].states[2].
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, const std::string& file) {
  auto c = std::make_shared<AnimatorController>();
  c->name = file;
  Reader(*c, file).Read(doc);
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw, so it
  // can be reported through Fail with the file name.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) Fail(file, "not valid JSON");
  return FromJson(j, file);
}

std::shared_ptr<Asset> AnimatorController::Load(const std::string& text, const std::string& file) {
  return Parse(text, file);
}
