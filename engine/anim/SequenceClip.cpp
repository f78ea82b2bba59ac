/*
 * Keeps custom clip factories in a function-local static, built on first use, so registration
 * works during static initialisation.
 */
#include "engine/anim/SequenceClip.h"

std::unordered_map<std::string, SequenceClipRegistry::Factory>& SequenceClipRegistry::Table() {
  static std::unordered_map<std::string, Factory> table;
  return table;
}

// The pointer survives later registrations, since unordered_map doesn't move its elements.
const SequenceClipRegistry::Factory* SequenceClipRegistry::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}
