/*
 * Checks the rule that decides from a list of interfaces whether the network is usable, and the
 * order of what can overrule it: the override first, then the offline setting, then the
 * interfaces.
 */
#include "engine/platform/Reachability.h"

#include <gtest/gtest.h>
#include <stdlib.h>

TEST(Reachability, NeedsAnInterfaceBeyondLoopbackThatIsUpWithAnAddress) {
  using I = NetworkInterfaceInfo;
  // The three flags of an interface are up, loopback and has an address, in that order.
  struct Case {
    std::vector<I> interfaces;
    bool reachable;
  } cases[] = {
      {{}, false},
      {{{"lo", true, true, true}}, false},
      {{{"lo", true, true, true}, {"eth0", false, false, true}}, false},  // down
      {{{"lo", true, true, true}, {"eth0", true, false, false}}, false},  // up, no address
      {{{"lo", true, true, true}, {"eth0", true, false, true}}, true},
      {{{"wlan0", false, false, true}, {"eth0", true, false, true}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Reachability::AnyUsable(c.interfaces), c.reachable) << c.interfaces.size();
}

TEST(Reachability, ReportsLoopbackAsLoopbackAndASettingForcesOffline) {
  const auto interfaces = Reachability::Interfaces();
  for (const auto& i : interfaces) {
    if (i.name == "lo") {
      EXPECT_TRUE(i.loopback);
    }
  }
  setenv("PATHPAW_OFFLINE", "1", 1);
  EXPECT_FALSE(Reachability::IsInternetReachable());
  // PATHPAW_OFFLINE is still 1 here, so the override beats it.
  Reachability::SetOverride(true);
  EXPECT_TRUE(Reachability::IsInternetReachable());
  Reachability::SetOverride(std::nullopt);
  setenv("PATHPAW_OFFLINE", "0", 1);
  // With the override removed and offline set to 0, the real interfaces decide.
  EXPECT_EQ(Reachability::IsInternetReachable(), Reachability::AnyUsable(interfaces));
  unsetenv("PATHPAW_OFFLINE");
}
