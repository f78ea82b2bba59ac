#include "game/play/StageRepeat.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/toolkit/Random.h"

int StageRepeat::Gap(size_t count) {
  const size_t pool = count - FirstRow(count);
  return static_cast<int>(std::min<size_t>(Spacing, pool == 0 ? 0 : pool - 1));
}

std::vector<size_t> StageRepeat::Shuffle(long long r, size_t count) {
  std::vector<size_t> order;
  for (size_t row = FirstRow(count); row < count; ++row) order.push_back(row);
  // The round and the table size make the seed, so a longer table does not
  // replay the shorter one's rounds.
  Random random(static_cast<int32_t>((r * 7919 + static_cast<long long>(count)) % 2147483647));
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Next(static_cast<int>(i))]);
  return order;
}

void StageRepeat::ClearHead(std::vector<size_t>& order, const std::vector<size_t>& avoid, size_t head, size_t end) {
  auto avoided = [&](size_t row) { return std::find(avoid.begin(), avoid.end(), row) != avoid.end(); };
  size_t from = head;
  for (size_t i = 0; i < head && i < order.size(); ++i) {
    if (!avoided(order[i])) continue;
    while (from < end && avoided(order[from])) ++from;
    if (from >= end) return;  // too few rows to keep them all apart
    std::swap(order[i], order[from]);
  }
}

std::vector<size_t> StageRepeat::Round(long long r, size_t count) {
  const size_t gap = static_cast<size_t>(Gap(count));
  const size_t pool = count - FirstRow(count);
  // The plays just before round 0 are the table's last rows.
  std::vector<size_t> before;
  for (size_t row = count - gap; row < count; ++row) before.push_back(row);
  if (pool >= 3 * gap) {
    // Clearing a head touches neither end of the round, so the rows that
    // end round r - 1 are those of its plain shuffle.
    std::vector<size_t> order = Shuffle(r, count);
    if (r > 0) {
      const std::vector<size_t> last = Shuffle(r - 1, count);
      before.assign(last.end() - static_cast<std::ptrdiff_t>(gap), last.end());
    }
    ClearHead(order, before, gap, pool - gap);
    return order;
  }
  // One shuffle for every round: each row comes back a whole round later.
  std::vector<size_t> order = Shuffle(0, count);
  ClearHead(order, before, gap, pool);
  return order;
}

size_t StageRepeat::Row(long long n, size_t count) {
  if (count == 0) return 0;
  const size_t pool = count - FirstRow(count);
  const long long k = n - static_cast<long long>(count) - 1;  // plays since the table ended
  if (k < 0) return static_cast<size_t>(n < 1 ? 0 : n - 1);
  const long long p = static_cast<long long>(pool);
  return Round(k / p, count)[static_cast<size_t>(k % p)];
}
