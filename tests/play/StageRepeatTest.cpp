// The repeat after the last stage, played out stage by stage for tables of
// many sizes: a row never comes back within the promised gap (the table's
// last stages count as played), only later rows are drawn, every round is
// fair, and a stage number always gives the same row.
#include "game/play/StageRepeat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/play/GameManager.h"

namespace {
// Rows of stages 1 .. last, as the game plays them.
std::vector<size_t> Played(size_t count, long long last) {
  std::vector<size_t> rows;
  for (long long n = 1; n <= last; ++n) rows.push_back(GameManager::StageRowIndex(static_cast<int>(n), count));
  return rows;
}

TEST(StageRepeat, NoRowComesBackWithinTheGap) {
  for (size_t count = 1; count <= 64; ++count) {
    SCOPED_TRACE(count);
    const size_t pool = count - StageRepeat::FirstRow(count);
    const int gap = StageRepeat::Gap(count);
    if (count >= 30) {
      EXPECT_EQ(gap, StageRepeat::Spacing);
    }
    EXPECT_EQ(gap, static_cast<int>(std::min<size_t>(StageRepeat::Spacing, pool - 1)));
    const long long plays = static_cast<long long>(count + 12 * pool + 7);
    const std::vector<size_t> rows = Played(count, plays);
    // Small tables cannot keep the table's last rows out of the first
    // repeats; from then on the gap holds for them too.
    const size_t from = pool >= 2 * static_cast<size_t>(gap) ? count : count + pool;
    for (size_t i = count; i < rows.size(); ++i) {
      ASSERT_GE(rows[i], StageRepeat::FirstRow(count)) << "stage " << i + 1;
      ASSERT_LT(rows[i], count) << "stage " << i + 1;
      if (i < from) continue;
      for (size_t back = 1; back <= static_cast<size_t>(gap); ++back)
        ASSERT_NE(rows[i], rows[i - back]) << "stage " << i + 1 << " repeats stage " << i + 1 - back;
    }
  }
}

TEST(StageRepeat, EveryRoundPlaysEveryLaterRowOnce) {
  for (size_t count : {3u, 12u, 30u, 40u, 41u}) {
    SCOPED_TRACE(count);
    const size_t pool = count - StageRepeat::FirstRow(count);
    const long long rounds = 9;
    const std::vector<size_t> rows = Played(count, static_cast<long long>(count + rounds * pool));
    for (long long r = 0; r < rounds; ++r) {
      std::vector<size_t> round(rows.begin() + static_cast<long>(count + r * pool),
                                rows.begin() + static_cast<long>(count + (r + 1) * pool));
      std::sort(round.begin(), round.end());
      for (size_t i = 0; i < pool; ++i) ASSERT_EQ(round[i], StageRepeat::FirstRow(count) + i) << "round " << r;
    }
  }
}

TEST(StageRepeat, RoundsAreShuffledAnew) {
  // Rounds in one fixed order would be a loop the player learns.
  const size_t count = 40, pool = count - StageRepeat::FirstRow(count);
  std::map<std::vector<size_t>, int> orders;
  const std::vector<size_t> rows = Played(count, static_cast<long long>(count + 6 * pool));
  for (int r = 0; r < 6; ++r)
    ++orders[std::vector<size_t>(rows.begin() + static_cast<long>(count + r * pool),
                                 rows.begin() + static_cast<long>(count + (r + 1) * pool))];
  EXPECT_EQ(orders.size(), 6u);
}

TEST(StageRepeat, TheSameStageNumberGivesTheSameRow) {
  for (int n : {31, 41, 45, 1000, 999'999, GameManager::MaxStage}) {
    SCOPED_TRACE(n);
    const size_t row = GameManager::StageRowIndex(n, 40);
    EXPECT_EQ(GameManager::StageRowIndex(n, 40), row);
    EXPECT_GE(row, 20u);
    EXPECT_LT(row, 40u);
  }
  // Inside the table a stage plays its own row.
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(GameManager::StageRowIndex(n, 40), static_cast<size_t>(n - 1));
}
}  // namespace
