#pragma once
#include <cstddef>
#include <vector>

// Which stage row a stage number past the end of the table plays. The
// repeat draws from the later half of the table in rounds: each round plays
// every row of that half once, in a shuffle of its own, and a round's first
// plays are kept clear of the rows that ended the round before (for the
// first round, the table's own last stages). A row therefore never comes
// back within Spacing plays once the half holds 3 x Spacing rows (a table of
// 30 or more); smaller tables play one shuffle over and over, which keeps
// rows as far apart as the half allows. The same stage number always gives
// the same row.
class StageRepeat {
 public:
  static constexpr int Spacing = 5;

  // The row (0-based) that stage number n > count plays.
  static size_t Row(long long n, size_t count);
  // The first row of the later half.
  static size_t FirstRow(size_t count) { return count / 2; }
  // How many plays apart the repeat keeps a row from its last play.
  static int Gap(size_t count);

 private:
  // The rows of round r in play order.
  static std::vector<size_t> Round(long long r, size_t count);
  static std::vector<size_t> Shuffle(long long r, size_t count);
  // Moves the rows of `avoid` out of the first `head` places, taking rows
  // from places [head, end) in exchange.
  static void ClearHead(std::vector<size_t>& order, const std::vector<size_t>& avoid, size_t head, size_t end);
};
