/*
 * Pins down the XML that DataToXML writes and XMLToData reads back. Writer tests compare whole
 * documents or fragments as text, and reader tests feed in hand-written documents. Reading has
 * three outcomes: a value, an empty optional for a nil root, or a DataContractError. The record
 * keeps its int lists apart from the arrays that are serialized: PreSerialize fills the arrays
 * before writing, and reading restores only the arrays.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/data/GameData.h"
#include "game/data/StringExtensions.h"

namespace {
// The root start tag exactly as the writer produces it. Tests append members and the closing tag,
// or leave the tag off to get a broken document.
const std::string kOpen =
    "<GameData xmlns=\"http://schemas.datacontract.org/2004/07/\" "
    "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">";
const std::string kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// Builds a record from fixed values, so its XML can be compared byte for byte. The two times
// differ by one and are far above 2^53, so a detour through a double would not keep them both.
GameData Sample() {
  GameData d(GameData::Blank{});
  d.beginPlayTime = 5249003283744227328;
  d.lastPlayedVersion = "1.2.3";
  d.lastPlayTime = 5249003283744227329;
  d.stage = 7;
  d.coin = 0;
  d.skinId = 5;
  d.skinIdList = {1, 5};
  d.newSkinIdList = {5};
  // Must follow the list assignments: it carries the lists over into the arrays that are written,
  // and without it Data8 and Data9 would be nil.
  d.PreSerialize();
  return d;
}

// A map-holding contract, to cover the dictionary form.
struct Bag {
  // The two value types lead to different entry names, KeyValueOfintint here and KeyValueOfintlong
  // for the 64-bit map below.
  std::optional<std::map<int, int>> counts;
  std::optional<std::map<int, int64_t>> totals;
  int n = 0;
  static constexpr const char* ContractName = "Bag";
  template <class V>
  static void DataMembers(V& v) {
    // The order of these calls is not the order in the XML: the members are written sorted by
    // name, as counts, n, totals.
    v("counts", &Bag::counts);
    v("totals", &Bag::totals);
    v("n", &Bag::n);
  }
};
}  // namespace

// Covers the details an approximate check would miss: the jump from Data2 to Data5, a zero coin
// that is still written, and the arrays namespace declared again on each array element.
TEST(DataContract, RecordIsWrittenInTheStandardFormByteForByte) {
  const std::string expected =
      kOpen +
      "<Data0>5249003283744227328</Data0><Data1>1.2.3</Data1><Data2>5249003283744227329</Data2>"
      "<Data5>7</Data5><Data6>0</Data6><Data7>5</Data7>"
      "<Data8 xmlns:a=\"" + kArrays + "\"><a:int>1</a:int><a:int>5</a:int></Data8>"
      "<Data9 xmlns:a=\"" + kArrays + "\"><a:int>5</a:int></Data9></GameData>";
  EXPECT_EQ(StringExtensions::DataToXML(Sample()), expected);
}

TEST(DataContract, AbsentMembersAreNilAndEmptyArraysEmpty) {
  // PreSerialize has not run yet, so the arrays are absent and come out as nil, while the numbers
  // are written as 0.
  GameData d(GameData::Blank{});
  std::string xml = StringExtensions::DataToXML(d);
  EXPECT_EQ(xml, kOpen +
                     "<Data0>0</Data0><Data1 i:nil=\"true\"/><Data2>0</Data2><Data5>0</Data5><Data6>0</Data6>"
                     "<Data7>0</Data7><Data8 i:nil=\"true\"/><Data9 i:nil=\"true\"/></GameData>");
  d.PreSerialize();  // empty lists: present, empty arrays
  xml = StringExtensions::DataToXML(d);
  EXPECT_NE(xml.find("<Data8 xmlns:a=\"" + kArrays + "\"/>"), std::string::npos);
  auto back = StringExtensions::XMLToData<GameData>(xml).value();
  // Presence is checked apart from emptiness, since a nil array and an empty one must stay
  // distinct after reading.
  ASSERT_TRUE(back.skinIdArray().has_value());
  EXPECT_TRUE(back.skinIdArray()->empty());
}

TEST(DataContract, RoundTripKeepsEveryMember) {
  GameData d = Sample();
  // Mixes markup characters, quotes, a multi-byte UTF-8 character, a CR LF pair and a tab, each of
  // which could be lost by poor escaping or white space handling.
  d.lastPlayedVersion = "<&> \"quoted\" \xe3\x81\x82\r\n tab\t";
  auto back = StringExtensions::XMLToData<GameData>(StringExtensions::DataToXML(d)).value();
  EXPECT_EQ(back.beginPlayTime, d.beginPlayTime);
  EXPECT_EQ(back.lastPlayedVersion, d.lastPlayedVersion);
  EXPECT_EQ(back.lastPlayTime, d.lastPlayTime);
  EXPECT_EQ(back.stage, 7);
  EXPECT_EQ(back.skinId, 5);
  EXPECT_EQ(back.skinIdArray(), (std::optional<std::vector<int>>{{1, 5}}));
  EXPECT_EQ(back.newSkinIdArray(), (std::optional<std::vector<int>>{{5}}));
  EXPECT_TRUE(back.skinIdList.empty());  // lists are rebuilt by the loader, not the reader
}

// A conforming reader folds raw CR to LF, so a CR in a value must be written
// as a character reference to survive any reader, ours included.
TEST(DataContract, CarriageReturnsAreWrittenAsCharacterReferences) {
  // Each value is paired with the element expected for it. In the second case only the CR becomes
  // a reference; the LF stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"a\rb", "<Data1>a&#xD;b</Data1>"},
      {"\r\n", "<Data1>&#xD;\n</Data1>"},
      {"end\r\r", "<Data1>end&#xD;&#xD;</Data1>"},
  };
  for (auto [value, element] : cases) {
    GameData d = Sample();
    d.lastPlayedVersion = value;
    const std::string xml = StringExtensions::DataToXML(d);
    EXPECT_EQ(xml.find('\r'), std::string::npos) << "no raw CR";
    EXPECT_NE(xml.find(element), std::string::npos) << xml;
    pugi::xml_document doc;  // default options fold line ends
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    // Reads the value with plain pugixml as well, so the result does not depend on our own reader
    // undoing what our writer did.
    EXPECT_EQ(std::string(doc.child("GameData").child("Data1").text().get()), value);
    EXPECT_EQ(StringExtensions::XMLToData<GameData>(xml).value().lastPlayedVersion, value);
  }
}

TEST(DataContract, ReadsOtherStandardForms) {
  // Another writer: declaration, other prefixes, attribute order, white space,
  // CDATA, nil with a different instance prefix, members missing.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<GameData xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"http://schemas.datacontract.org/2004/07/\">\n"
      "  <Data1><![CDATA[2.0.0]]></Data1>\n"
      "  <Data5> 12 </Data5>\n"
      "  <Data7>3</Data7>\n"
      "  <Data8 xmlns:d2p1=\"" + kArrays + "\">\n"
      "    <d2p1:int>1</d2p1:int>\n    <d2p1:int>3</d2p1:int>\n"
      "  </Data8>\n"
      "  <Data9 x:nil=\"true\" />\n"
      "  <Unknown>ignored</Unknown>\n"
      "</GameData>";
  auto d = StringExtensions::XMLToData<GameData>(xml).value();
  EXPECT_EQ(d.lastPlayedVersion, "2.0.0");
  // The blanks around the number in " 12 " are accepted.
  EXPECT_EQ(d.stage, 12);
  EXPECT_EQ(d.skinId, 3);
  EXPECT_EQ(d.beginPlayTime, 0);  // missing: blank, not "now"
  EXPECT_EQ(d.skinIdArray(), (std::optional<std::vector<int>>{{1, 3}}));
  // The nil attribute counts although its prefix is x instead of i, because the prefix is bound to
  // the same namespace.
  EXPECT_FALSE(d.newSkinIdArray().has_value());
  // Items may also use the default namespace when it is the arrays one.
  auto e = StringExtensions::XMLToData<GameData>(
               kOpen + "<Data8><int xmlns=\"" + kArrays + "\">4</int></Data8></GameData>")
               .value();
  EXPECT_EQ(e.skinIdArray(), (std::optional<std::vector<int>>{{4}}));
}

// A nil root is a valid document that holds no record, so it gives an empty optional and does not
// raise. The i prefix is used before its declaration, which XML allows because a declaration
// covers its whole start tag.
TEST(DataContract, NilRootGivesNone) {
  EXPECT_FALSE(StringExtensions::XMLToData<GameData>(
                   "<GameData i:nil=\"true\" xmlns=\"http://schemas.datacontract.org/2004/07/\" "
                   "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"/>")
                   .has_value());
}

TEST(DataContract, MalformedOrForeignTextRaises) {
  // Unlike an unknown member, which is skipped, each of these must raise. The out-of-range number
  // exceeds the int maximum of 2147483647, and the case without a note has stray text beside the
  // array items.
  const std::string cases[] = {
      "",
      "not xml",
      kOpen + "<Data5>7</Data5>",                                            // not closed
      "<GameData><Data5>7</Data5></GameData>",                               // no contract namespace
      "<Other xmlns=\"http://schemas.datacontract.org/2004/07/\"/>",         // foreign root
      kOpen + "</GameData><GameData/>",                                      // two roots
      kOpen + "<Data5>seven</Data5></GameData>",                             // not a number
      kOpen + "<Data5>99999999999</Data5></GameData>",                       // out of range
      kOpen + "<Data5 i:nil=\"true\"/></GameData>",                          // nil number
      kOpen + "<Data8><b:int xmlns:b=\"urn:other\">1</b:int></Data8></GameData>",  // foreign items
      kOpen + "<Data8><q:int>1</q:int></Data8></GameData>",                  // undeclared prefix
      kOpen + "<Data8>text<a:int xmlns:a=\"" + kArrays + "\">1</a:int></Data8></GameData>",
      kOpen + "<Data1><x>deep</x></Data1></GameData>",                       // text member with elements
  };
  for (const auto& c : cases) EXPECT_THROW(StringExtensions::XMLToData<GameData>(c), DataContractError) << c;
}

TEST(DataContract, DictionariesUseKeyValueEntries) {
  Bag b;
  b.counts = std::map<int, int>{{1, 10}, {2, 20}};
  // 5000000000 does not fit in 32 bits, so the round trip fails if the values pass through an int.
  b.totals = std::map<int, int64_t>{{3, 5000000000LL}};
  b.n = 4;
  const std::string xml = StringExtensions::DataToXML(b);
  EXPECT_EQ(xml,
            "<Bag xmlns=\"http://schemas.datacontract.org/2004/07/\" "
            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<counts xmlns:a=\"" + kArrays + "\"><a:KeyValueOfintint><a:Key>1</a:Key><a:Value>10</a:Value>"
            "</a:KeyValueOfintint><a:KeyValueOfintint><a:Key>2</a:Key><a:Value>20</a:Value></a:KeyValueOfintint>"
            "</counts><n>4</n><totals xmlns:a=\"" + kArrays + "\"><a:KeyValueOfintlong><a:Key>3</a:Key>"
            "<a:Value>5000000000</a:Value></a:KeyValueOfintlong></totals></Bag>");
  Bag back = StringExtensions::XMLToData<Bag>(xml).value();
  EXPECT_EQ(back.counts, b.counts);
  EXPECT_EQ(back.totals, b.totals);
  EXPECT_EQ(back.n, 4);
  // Key 1 appears twice with different values; the reader must raise and not let either entry win.
  const std::string repeated =
      "<Bag xmlns=\"http://schemas.datacontract.org/2004/07/\"><counts xmlns:a=\"" + kArrays +
      "\"><a:KeyValueOfintint><a:Key>1</a:Key><a:Value>1</a:Value></a:KeyValueOfintint>"
      "<a:KeyValueOfintint><a:Key>1</a:Key><a:Value>2</a:Value></a:KeyValueOfintint></counts></Bag>";
  EXPECT_THROW(StringExtensions::XMLToData<Bag>(repeated), DataContractError);
}

TEST(DataContract, KeyValueOfintintIsItsOwnContract) {
  // Built from the pair type that a std::map<int, int> stores, with its const key. As a root it
  // takes the contract namespace and unprefixed Key and Value, unlike the a: entries inside a
  // dictionary.
  KeyValueOfintint kv(std::pair<const int, int>(3, 9));
  EXPECT_EQ(StringExtensions::DataToXML(kv),
            "<KeyValueOfintint xmlns=\"http://schemas.datacontract.org/2004/07/\" "
            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><Key>3</Key><Value>9</Value></KeyValueOfintint>");
}
