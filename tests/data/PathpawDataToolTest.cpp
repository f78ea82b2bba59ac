// The pathpaw-data tool, run as a program.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DataTestSupport.h"
#include "engine/platform/AesStringCipher.h"

namespace {
// The path comes from a macro set by the build, so these tests run the built program and not its
// functions.
const std::string kTool = PATHPAW_DATA_TOOL;
using PathpawDataTool = DataFolderTest;

// The tool ends its output with a newline, which must go before the text is deciphered or
// compared. An empty string stays empty.
std::string Line(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}
}  // namespace

TEST_F(PathpawDataTool, EnciphersAndDeciphersWithTheKeySetting) {
  // The text includes a character outside ASCII, to show that UTF-8 bytes survive the arguments,
  // the cipher and the output.
  Result enc = RunProcess({kTool, "encipher", "hello \xe3\x81\x82"});
  ASSERT_EQ(enc.exitCode, 0);
  EXPECT_EQ(AesStringCipher::Decrypt(Line(enc.out), key), "hello \xe3\x81\x82");
  Result dec = RunProcess({kTool, "decipher", Line(enc.out)});
  ASSERT_EQ(dec.exitCode, 0);
  EXPECT_EQ(Line(dec.out), "hello \xe3\x81\x82");
  // Exit code 1 means the command was understood but its input failed. Code 2 is for an unknown
  // command.
  EXPECT_EQ(RunProcess({kTool, "decipher", "AAAA"}).exitCode, 1);
  EXPECT_EQ(RunProcess({kTool, "bogus"}).exitCode, 2);
}

TEST_F(PathpawDataTool, PrintsTheRecordTheGameWouldLoad) {
  GameData& d = GameDataManager::GameData();
  d.stage = 4;
  GameDataManager::SaveGameData();
  // Only the backup receives stage 9, while main stays at 4. The plain command must therefore
  // print 9, by the game's own choice rule, and asking for main must print the older record.
  d.stage = 9;
  VeltaStorageManager::SaveBackup(VeltaStorageFilename::Main_Data, "GameData", GameDataManager::GetGameDataString());
  const std::string mainXml =
      GameDataManager::DecipherRecordText(VeltaStorageManager::Load<std::string>(VeltaStorageFilename::Main_Data, "GameData"));
  Result effective = RunProcess({kTool, "record", "--data", dir.path().string()});
  ASSERT_EQ(effective.exitCode, 0);
  EXPECT_NE(effective.out.find("<Data5>9</Data5>"), std::string::npos) << effective.out;
  Result main = RunProcess({kTool, "record", "--data", dir.path().string(), "--copy", "main"});
  EXPECT_EQ(main.out, mainXml + "\n");
  // With no copy at all the tool fails, where the game would start a new record.
  TempFolder empty;
  EXPECT_EQ(RunProcess({kTool, "record", "--data", empty.path().string()}).exitCode, 1);
}

TEST_F(PathpawDataTool, PackChecksTheSourcesAndWritesEncipheredTables) {
  TempFolder src, out;
  src.Write("AvatarData.json", R"([{"id":1,"prefabName":"Tabby","acquisitionCondition":1},
                                   {"id":2,"prefabName":"Ginger","value":2,"acquisitionCondition":2}])");
  src.Write("StageData.json", R"([{"id":1,"prefabName":"Stage001"}])");
  // The packed file loses both the extension and the final newline.
  src.Write("DownloadDate.txt", "2024/05/01\n");
  ASSERT_EQ(RunProcess({kTool, "pack", "--sources", src.path().string(), "--out", out.path().string()}).exitCode, 0);
  EXPECT_EQ(AesStringCipher::Decrypt(out.Read("DownloadDate"), key), "2024/05/01");
  EXPECT_EQ(AesStringCipher::Decrypt(out.Read("StageData"), key), R"([{"id":1,"prefabName":"Stage001"}])");
  // In order: two skins share the value 4, where values must strictly rise; id 1 appears twice; no
  // skin has the default condition; condition 7 is unknown; and the top level is an object, not an
  // array.
  const std::string bad[] = {
      R"([{"id":1,"prefabName":"Tabby","acquisitionCondition":1},{"id":2,"prefabName":"A","value":4,"acquisitionCondition":2},
          {"id":3,"prefabName":"B","value":4,"acquisitionCondition":2}])",  // values must ascend
      R"([{"id":1,"prefabName":"Tabby","acquisitionCondition":1},{"id":1,"prefabName":"Again","acquisitionCondition":99}])",
      R"([{"id":2,"prefabName":"NoDefault","value":2,"acquisitionCondition":2}])",
      R"([{"id":1,"prefabName":"Tabby","acquisitionCondition":7}])",
      R"({"id":1})",
  };
  for (const auto& b : bad) {
    // Only the avatar table changes. The other sources stay as they were when packing succeeded,
    // so exit code 1 can be put down to this text.
    src.Write("AvatarData.json", b);
    EXPECT_EQ(RunProcess({kTool, "pack", "--sources", src.path().string(), "--out", out.path().string()}).exitCode, 1)
        << b;
  }
}
