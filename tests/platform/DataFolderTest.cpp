/*
 * Checks which environment variable decides the data folder, and that asking for the path leaves
 * the disk untouched.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

TEST(DataFolder, EnvironmentDecidesInOrder) {
  struct Case {
    const char* data;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // Empty counts as unset, and a relative XDG path is passed over in favour of HOME.
  const Case cases[] = {
      {"/d/x", "/xdg", "/home/u", "/d/x"},
      {"", "/xdg", "/home/u", "/xdg/pathpaw"},
      {nullptr, "/xdg", "/home/u", "/xdg/pathpaw"},
      {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/pathpaw"},
      {nullptr, "", "/home/u", "/home/u/.local/share/pathpaw"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/pathpaw"},
  };
  for (const Case& c : cases) {
    auto set = [](const char* n, const char* v) {
      if (v)
        setenv(n, v, 1);
      else
        unsetenv(n);
    };
    // These three only save and later restore the caller's values. The real setting is done by the
    // lambda, because a null in the table has to unset the variable.
    ScopedEnv a("PATHPAW_DATA_DIR", ""), b("XDG_DATA_HOME", ""), h("HOME", "");
    set("PATHPAW_DATA_DIR", c.data);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(DataFolder::Path().string(), c.expected) << (c.data ? c.data : "-") << " " << (c.xdg ? c.xdg : "-");
  }
}

TEST(DataFolder, IsNotCreatedByAsking) {
  TempFolder t;
  ScopedEnv e("PATHPAW_DATA_DIR", (t / "new").string());
  EXPECT_EQ(DataFolder::Path(), t / "new");
  EXPECT_FALSE(std::filesystem::exists(t / "new"));
}
