/*
 * Checks the JSON layer below the saved data and the tables: a wrapper for lists, a wrapper for
 * dictionaries and the reading of row arrays. Writing must give one exact compact text, while
 * reading accepts other spacing and number forms. Text of the wrong shape raises JsonValueError
 * instead of giving partial data.
 */
#include "game/data/Serialization.h"

#include <gtest/gtest.h>

#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/StageData.h"

TEST(Serialization, ListWrapperIsCompactJson) {
  EXPECT_EQ(Serialization<bool>(std::vector<bool>{true}).ToJsonText(), "{\"target\":[true]}");
  EXPECT_EQ(Serialization<float>(std::vector<float>{0.5f}).ToJsonText(), "{\"target\":[0.5]}");
  // Floats are written in the short form that reads back to the same float, so 0.1f gives 0.1 and
  // not its longer double value. Whole numbers keep a .0.
  EXPECT_EQ(Serialization<float>(std::vector<float>{0.1f, 1.0f, -3.25f}).ToJsonText(), "{\"target\":[0.1,1.0,-3.25]}");
  EXPECT_EQ(Serialization<std::string>(std::vector<std::string>{"a\"b"}).ToJsonText(), "{\"target\":[\"a\\\"b\"]}");
  EXPECT_EQ(Serialization<int>(std::vector<int>{}).ToJsonText(), "{\"target\":[]}");
}

TEST(Serialization, ReadingAcceptsAnyJsonNumber) {
  for (const char* text : {"{\"target\":[0.5]}", "{\"target\":[5e-1]}", "{\"target\":[0.50000]}", "{ \"target\" : [ 5E-1 ] }"})
    EXPECT_EQ(Serialization<float>::FromJsonText(text).ToList(), std::vector<float>{0.5f}) << text;
  EXPECT_EQ(Serialization<float>::FromJsonText("{\"target\":[1]}").ToList(), std::vector<float>{1.0f});
  // An integer may be written with a fraction part as long as that part is zero, so 2.0 reads as
  // 2. The test below shows 1.5 being refused.
  EXPECT_EQ(Serialization<int>::FromJsonText("{\"target\":[2.0,-3]}").ToList(), (std::vector<int>{2, -3}));
}

TEST(Serialization, WrongShapesRaise) {
  // Covers empty text, a bare list, a target that is no list, elements of the wrong type and a
  // broken literal. Numbers and strings are not turned into bool.
  for (const char* text : {"", "[true]", "{\"target\":true}", "{\"target\":[1]}", "{\"target\":[\"true\"]}", "nul"})
    EXPECT_THROW(Serialization<bool>::FromJsonText(text), JsonValueError) << text;
  EXPECT_THROW(Serialization<int>::FromJsonText("{\"target\":[1.5]}"), JsonValueError);
  // 3000000000 is above 2147483647, the largest 32-bit int, and must raise instead of wrapping
  // round.
  EXPECT_THROW(Serialization<int>::FromJsonText("{\"target\":[3000000000]}"), JsonValueError);
  // A missing target is not an error and gives an empty list.
  EXPECT_TRUE(Serialization<bool>::FromJsonText("{}").ToList().empty());
}

TEST(Serialization, NonFiniteFloatsAndInvalidUtf8CannotBeWritten) {
  // JSON has no form for infinity, and the byte 0xff cannot occur in UTF-8, so both must raise
  // while writing.
  EXPECT_THROW(Serialization<float>(std::vector<float>{std::numeric_limits<float>::infinity()}).ToJsonText(), JsonValueError);
  EXPECT_THROW(Serialization<std::string>(std::vector<std::string>{"\xff"}).ToJsonText(), JsonValueError);
}

TEST(Serialization, DictionaryWrapperPairsByPosition) {
  // The map orders its keys, so 1 is written first although 2 was given first.
  Serialization<int, std::string> s(std::map<int, std::string>{{2, "b"}, {1, "a"}});
  EXPECT_EQ(s.ToJsonText(), "{\"keys\":[1,2],\"values\":[\"a\",\"b\"]}");
  // Pairs are made up to the shorter list: 5 goes with x, 6 with y, and 7 is dropped. A repeated
  // key raises instead of letting one value replace the other.
  auto back = Serialization<int, std::string>::FromJsonText("{\"keys\":[5,6,7],\"values\":[\"x\",\"y\"]}");
  EXPECT_EQ(back.ToDictionary(), (std::map<int, std::string>{{5, "x"}, {6, "y"}}));
  EXPECT_THROW((Serialization<int, std::string>::FromJsonText("{\"keys\":[1,1],\"values\":[\"x\",\"y\"]}")),
               JsonValueError);
}

TEST(JsonHelper, JsonToArrayDefaultsAndOrder) {
  EXPECT_TRUE(JsonHelper::JsonToArray<StageData>("[]").empty());
  auto rows = JsonHelper::JsonToArray<StageData>("[{\"id\": 1}]");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].prefabName, "");
  // Rows keep the order of the text and are not sorted by id. Members may come in another order,
  // and unknown ones such as extra are skipped.
  auto ordered = JsonHelper::JsonToArray<StageData>(
      "[{\"prefabName\":\"B\",\"id\":2,\"extra\":[1,2]},{\"id\":1,\"prefabName\":\"A\",\"Id\":9}]");
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0].prefabName, "B");
  EXPECT_EQ(ordered[1].id, 1);  // "Id" is another member: names are case-sensitive
  EXPECT_EQ(JsonHelper::JsonToArray<int>("[3, 1, 2]"), (std::vector<int>{3, 1, 2}));
}

TEST(JsonHelper, AvatarRowsReadEveryFieldIncludingTheBaseWeight) {
  // The members are deliberately not in declaration order, and ratio comes from the base type.
  // Condition 2 must map to Stage.
  auto rows = JsonHelper::JsonToArray<AvatarData>(
      "[{\"ratio\":2.5,\"id\":4,\"nameId\":1004,\"prefabName\":\"Calico\",\"value\":6,\"silhouette\":true,"
      "\"acquisitionCondition\":2}]");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0].ratio, 2.5f);
  EXPECT_EQ(rows[0].id, 4);
  EXPECT_EQ(rows[0].nameId, 1004);
  EXPECT_EQ(rows[0].prefabName, "Calico");
  EXPECT_EQ(rows[0].value, 6);
  EXPECT_TRUE(rows[0].silhouette);
  EXPECT_EQ(rows[0].AcquisitionCondition(), AcquisitionCondition::Stage);
}

TEST(JsonHelper, TextThatIsNotAnArrayOfRowsRaises) {
  // One wrong row fails the whole read, and so do a missing closing bracket, null and a single
  // object without an array around it.
  for (const char* text : {"", "{}", "{\"id\":1}", "[1]", "[{\"id\":\"one\"}]", "[{\"id\":1}", "null", "3"})
    EXPECT_THROW(JsonHelper::JsonToArray<StageData>(text), JsonValueError) << text;
}

TEST(JsonHelper, GetJsonArrayFindsTheRowTypeByName) {
  auto rows = JsonHelper::GetJsonArray("[{\"id\":3,\"prefabName\":\"Stage003\"}]", "StageData");
  ASSERT_EQ(rows.size(), 1u);
  // The rows come back behind a common pointer type, so the caller has to cast to the type it
  // named. An unknown name raises even for an empty array.
  EXPECT_EQ(static_cast<StageData*>(rows[0].get())->prefabName, "Stage003");
  auto skins = JsonHelper::GetJsonArray("[{\"id\":7}]", std::type_index(typeid(AvatarData)));
  EXPECT_EQ(static_cast<AvatarData*>(skins[0].get())->id, 7);
  EXPECT_THROW(JsonHelper::GetJsonArray("[]", "NoSuchRow"), JsonValueError);
}
