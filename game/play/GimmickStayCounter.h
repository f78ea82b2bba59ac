#pragma once
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class GimmickParent;

// How many of the vehicle's bodies overlap (or touch) each gimmick, so the
// gimmick hears one enter when the first begins and one exit when the last
// ends. Keyed by object id: a destroyed gimmick leaves no dangling key.
class GimmickStayCounter {
 public:
  // Counts one more overlap; true when it is the first (tell the gimmick).
  bool Enter(const GimmickParent* gimmick);
  // Counts one overlap less; true when that was the last (tell the gimmick,
  // which is then forgotten). An exit for an unknown gimmick is ignored.
  bool Exit(const GimmickParent* gimmick);
  int Count(const GimmickParent* gimmick) const;
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  // A vehicle overlaps a handful of gimmicks at most: a flat list is enough.
  std::vector<std::pair<ObjectId, int>> entries_;
};
