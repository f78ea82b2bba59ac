/*
 * Checks the words accepted as flags, and service settings that are read as text whatever their
 * JSON kind. Values come from the environment first, then from the content folder's file.
 */
#include "engine/platform/SettingsFile.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/platform/ServiceSettings.h"

TEST(SettingsFile, FlagWordsInAnyCaseAndNothingElse) {
  // Only whole words count: a shortened "tru" or a leading blank gives no value rather than false.
  const struct {
    const char* text;
    std::optional<bool> flag;
  } cases[] = {{"1", true},     {"TRUE", true},   {"Yes", true},   {"on", true},
               {"0", false},    {"false", false}, {"NO", false},   {"Off", false},
               {"", std::nullopt}, {"2", std::nullopt}, {"tru", std::nullopt}, {" 1", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(SettingsFile::ParseFlag(c.text), c.flag) << "'" << c.text << "'";
}

// Service settings read strings, booleans and numbers alike, as text; the
// environment wins; a file that is no object gives nothing.
TEST(SettingsFile, ServiceMembersOfEveryKindReadAsText) {
  TempFolder content;
  content.Write("settings/services.json", R"({"platform": "ios", "analytics": false, "rate": 2.5, "list": [1]})");
  ScopedEnv e("PATHPAW_TEST_SERVICE", nullptr);
  EXPECT_EQ(ServiceSettings::Find("platform", "PATHPAW_TEST_SERVICE", content.path()), "ios");
  EXPECT_EQ(ServiceSettings::Find("analytics", "", content.path()), "false");
  // The fallback passed in is true, so a false result can only come from the file.
  EXPECT_FALSE(ServiceSettings::Flag("analytics", "", true, content.path()));
  EXPECT_EQ(ServiceSettings::Find("rate", "", content.path()), "2.5");
  // A list has no text form here and reads like a missing member.
  EXPECT_FALSE(ServiceSettings::Find("list", "", content.path()));
  EXPECT_FALSE(ServiceSettings::Find("missing", "", content.path()));
  {
    ScopedEnv env("PATHPAW_TEST_SERVICE", "android");
    EXPECT_EQ(ServiceSettings::Find("platform", "PATHPAW_TEST_SERVICE", content.path()), "android");
  }
  // Valid JSON, but an array at the top level has no members to look up.
  content.Write("settings/services.json", R"(["platform"])");
  EXPECT_FALSE(ServiceSettings::Find("platform", "", content.path()));
}
