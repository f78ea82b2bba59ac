#include "game/toolkit/ChooseData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/FieldList.h"

namespace {
// A table row that takes part in a weighted choice, as master data rows do.
struct WeightedRow : ChooseData {
  int id = 0;
  template <class F>
  static void Fields(F& f) {
    ChooseData::Fields(f);
    f.Add("id", &WeightedRow::id);
  }
};
}  // namespace

TEST(ChooseDataTest, DerivedRowsReadTheirRatioFromData) {
  WeightedRow row;
  EXPECT_EQ(row.ratio, 0.0f);
  ReadContext ctx;
  FieldCodec<WeightedRow>::Read(nlohmann::json::parse(R"({"ratio": 2.5, "id": 7})"), row, ctx);
  EXPECT_EQ(row.ratio, 2.5f);
  EXPECT_EQ(row.id, 7);
  WeightedRow copy = row;
  EXPECT_EQ(copy.ratio, 2.5f);
}
