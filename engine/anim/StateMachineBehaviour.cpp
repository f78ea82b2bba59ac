#include "engine/anim/StateMachineBehaviour.h"

#include "engine/core/DocumentError.h"

std::unordered_map<std::string, StateMachineBehaviourRegistry::Entry>& StateMachineBehaviourRegistry::Table() {
  static std::unordered_map<std::string, Entry> table;
  return table;
}

const StateMachineBehaviourRegistry::Entry* StateMachineBehaviourRegistry::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

void StateMachineBehaviourRegistry::ReadFields(void* self, const std::vector<FieldInfo>& fields,
                                               const nlohmann::json& j, const std::string& where) {
  // A controller is shared content: its behaviours cannot point into a
  // scene, so fields read without a document (references are refused).
  ReadContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    const FieldInfo* f = nullptr;
    for (const auto& fi : fields)
      if (fi.name == it.key()) f = &fi;
    if (!f) throw DocumentError(where + "." + it.key() + ": unknown field");
    try {
      f->read(self, it.value(), ctx);
    } catch (const FieldError& e) {
      throw DocumentError(where + "." + it.key() + ": " + e.what());
    }
  }
}
