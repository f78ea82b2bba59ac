/*
 * Checks the lookup of a named key: a non-empty environment variable wins, then the content
 * folder's JSON file, and otherwise there is no value.
 */
#include "engine/platform/KeySettings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

TEST(KeySettings, EnvironmentOverridesTheContentFile) {
  TempFolder content;
  content.Write("settings/keys.json", R"({"someKey": "from-file", "other": 3})");
  {
    // Unset explicitly, since the machine running the tests might define it.
    ScopedEnv e("PATHPAW_TEST_SOME_KEY", nullptr);
    EXPECT_EQ(KeySettings::Find("someKey", "PATHPAW_TEST_SOME_KEY", content.path()).value(), "from-file");
  }
  {
    ScopedEnv e("PATHPAW_TEST_SOME_KEY", "from-env");
    EXPECT_EQ(KeySettings::Find("someKey", "PATHPAW_TEST_SOME_KEY", content.path()).value(), "from-env");
  }
  {
    ScopedEnv e("PATHPAW_TEST_SOME_KEY", "");  // empty counts as unset
    EXPECT_EQ(KeySettings::Find("someKey", "PATHPAW_TEST_SOME_KEY", content.path()).value(), "from-file");
  }
}

TEST(KeySettings, MissingWrongKindOrDamagedIsNullopt) {
  TempFolder content;
  ScopedEnv e("PATHPAW_TEST_SOME_KEY", nullptr);
  // No file exists yet at this point; a number instead of a string and broken JSON follow. None of
  // the three may throw.
  EXPECT_FALSE(KeySettings::Find("someKey", "PATHPAW_TEST_SOME_KEY", content.path()));
  content.Write("settings/keys.json", R"({"someKey": 12})");
  EXPECT_FALSE(KeySettings::Find("someKey", "PATHPAW_TEST_SOME_KEY", content.path()));
  content.Write("settings/keys.json", "{broken");
  EXPECT_FALSE(KeySettings::Find("someKey", "PATHPAW_TEST_SOME_KEY", content.path()));
}
