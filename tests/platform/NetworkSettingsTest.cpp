/*
 * Checks how network settings are layered: values from settings/network.json in the content
 * folder, with environment variables laid over them. A bad value is logged as an error and passed
 * over, so the layer beneath it still counts. The environment and the log belong to the whole
 * process, so the fixture resets both before a test, and the variables again after it.
 */
#include "engine/platform/NetworkSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Log.h"
#include "tests/platform/TempFolder.h"

namespace {
class NetworkSettingsTest : public ::testing::Test {
 protected:
  NetworkSettingsTest() {
    // A variable set in the shell that starts the tests would otherwise override the file's
    // values.
    for (const char* v : {"PATHPAW_NTP_SERVERS", "PATHPAW_NTP_PORT", "PATHPAW_OFFLINE"}) unsetenv(v);
    Log::Clear();
  }
  // Runs even when a fatal assertion ends a test early, so no variable leaks into the next one.
  ~NetworkSettingsTest() override {
    for (const char* v : {"PATHPAW_NTP_SERVERS", "PATHPAW_NTP_PORT", "PATHPAW_OFFLINE"}) unsetenv(v);
  }
  bool ErrorLogged() const {
    for (const auto& e : Log::Recent())
      if (e.level == LogLevel::Error) return true;
    return false;
  }
  TempFolder content;
};

TEST_F(NetworkSettingsTest, FileThenEnvironment) {
  content.Write("settings/network.json",
                R"({"ntpServers": ["a.example", "b.example"], "ntpPort": 1123, "forceOffline": true})");
  auto s = NetworkSettings::Load(content.path());
  EXPECT_EQ(s.ntpServers, (std::vector<std::string>{"a.example", "b.example"}));
  EXPECT_EQ(s.ntpPort, 1123);
  EXPECT_TRUE(s.forceOffline);

  // The blanks around the first address must be trimmed.
  setenv("PATHPAW_NTP_SERVERS", " 127.0.0.1 ,127.0.0.2", 1);
  setenv("PATHPAW_NTP_PORT", "40123", 1);
  // An explicit no has to beat the file's true, which differs from leaving the variable unset.
  setenv("PATHPAW_OFFLINE", "no", 1);
  s = NetworkSettings::Load(content.path());
  EXPECT_EQ(s.ntpServers, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
  EXPECT_EQ(s.ntpPort, 40123);
  EXPECT_FALSE(s.forceOffline);
  EXPECT_FALSE(ErrorLogged());
}

TEST_F(NetworkSettingsTest, BadValuesAreLoggedAndSkipped) {
  content.Write("settings/network.json", R"({"ntpServers": ["a.example"], "ntpPort": 70000})");
  // Port 0 is below the range, 12x has trailing text, and the server list holds only blanks and a
  // comma.
  struct Case {
    const char* var;
    const char* value;
  } cases[] = {{"PATHPAW_NTP_PORT", "0"}, {"PATHPAW_NTP_PORT", "12x"}, {"PATHPAW_NTP_SERVERS", " , "},
               {"PATHPAW_OFFLINE", "maybe"}};
  for (const auto& c : cases) {
    Log::Clear();
    setenv(c.var, c.value, 1);
    const auto s = NetworkSettings::Load(content.path());
    EXPECT_TRUE(ErrorLogged()) << c.var << "=" << c.value;
    EXPECT_EQ(s.ntpServers, std::vector<std::string>{"a.example"});
    // 70000 is above 65535, so with neither source usable the default of 123 remains.
    EXPECT_EQ(s.ntpPort, 123) << "the file's bad port is skipped too";
    EXPECT_FALSE(s.forceOffline);
    unsetenv(c.var);
  }
}

// Every check reads the settings again; a wrong one is said once a run.
TEST_F(NetworkSettingsTest, EachWrongSettingIsSaidOncePerRun) {
  content.Write("settings/network.json", R"({"ntpPort": "x"})");
  setenv("PATHPAW_NTP_PORT", "99999", 1);
  setenv("PATHPAW_OFFLINE", "perhaps", 1);
  Log::Clear();
  for (int i = 0; i < 4; ++i) NetworkSettings::Load(content.path());
  // The port is wrong in both sources, and each has its own message, so reporting one must not
  // silence the other.
  EXPECT_EQ(Log::Count("settings/network.json: ntpPort must be a port number from 1 to 65535, not \"x\""), 1u);
  EXPECT_EQ(Log::Count("PATHPAW_NTP_PORT must be a port number from 1 to 65535, not '99999'"), 1u);
  EXPECT_EQ(Log::Count("PATHPAW_OFFLINE must be 1, true, yes or on, or 0, false, no or off, not 'perhaps'"), 1u);
  unsetenv("PATHPAW_NTP_PORT");
  unsetenv("PATHPAW_OFFLINE");
}

TEST_F(NetworkSettingsTest, ShippedSettingsNameTwoServersOnPort123) {
  const auto s = NetworkSettings::Load();
  EXPECT_EQ(s.ntpServers.size(), 2u);
  EXPECT_EQ(s.ntpPort, 123);
  EXPECT_FALSE(s.forceOffline);
}
}  // namespace
