#include "engine/anim/AnimationEventMethods.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {
using Entry = std::pair<std::type_index, std::function<bool(Component*, const AnimationEvent&)>>;
std::unordered_map<std::string, std::vector<Entry>>& Table() {
  static std::unordered_map<std::string, std::vector<Entry>> t;
  return t;
}
}  // namespace

void AnimationEventMethods::AddEntry(const std::string& name, std::type_index type, Call call) {
  auto& list = Table()[name];
  for (auto& e : list)
    if (e.first == type) {
      e.second = std::move(call);
      return;
    }
  list.emplace_back(type, std::move(call));
}

bool AnimationEventMethods::Invoke(Component* c, const AnimationEvent& e) {
  auto it = Table().find(e.functionName);
  if (it == Table().end()) return false;
  for (const auto& entry : it->second)
    if (entry.second(c, e)) return true;
  return false;
}
