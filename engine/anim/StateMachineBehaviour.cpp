/*
 * Keeps the behaviour types by name in a function-local static table, built on first use so
 * Register also works during static initialization.
 */
#include "engine/anim/StateMachineBehaviour.h"

std::unordered_map<std::string, StateMachineBehaviourRegistry::Entry>& StateMachineBehaviourRegistry::Table() {
  static std::unordered_map<std::string, Entry> table;
  return table;
}

const StateMachineBehaviourRegistry::Entry* StateMachineBehaviourRegistry::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}
