#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

std::unordered_map<std::string, const TypeInfo*>& ComponentRegistry::ByName() {
  static std::unordered_map<std::string, const TypeInfo*> map;
  return map;
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) {
  auto& m = ByName();
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

std::string ComponentRegistry::Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  std::free(d);
  return out;
}

void RegisterCoreComponents() { ComponentRegistry::Register<Transform>("Transform"); }
