/*
 * Keeps one count per gimmick and reports just the changes between none and one, so each Enter
 * needs a matching Exit.
 */
#include "game/play/GimmickStayCounter.h"

#include <algorithm>

#include "game/play/GimmickParent.h"

namespace {
// Null maps to the default id, which tests false and is refused by Enter and Exit.
ObjectId IdOf(const GimmickParent* g) { return g ? g->GetInstanceID() : ObjectId{}; }
}  // namespace

bool GimmickStayCounter::Enter(const GimmickParent* gimmick) {
  const ObjectId id = IdOf(gimmick);
  if (!id) return false;
  for (auto& [key, count] : entries_)
    if (key == id) {
      ++count;
      return false;
    }
  entries_.emplace_back(id, 1);
  return true;
}

bool GimmickStayCounter::Exit(const GimmickParent* gimmick) {
  const ObjectId id = IdOf(gimmick);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == id; });
  if (!id || it == entries_.end()) return false;
  // With two bodies inside, the first exit leaves 1 and returns false; the second reaches 0.
  if (--it->second > 0) return false;
  entries_.erase(it);
  return true;
}

int GimmickStayCounter::Count(const GimmickParent* gimmick) const {
  const ObjectId id = IdOf(gimmick);
  for (const auto& [key, count] : entries_)
    if (key == id) return count;
  return 0;
}
