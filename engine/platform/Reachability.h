#pragma once
#include <optional>
#include <string>
#include <vector>

// What the system says of one network interface.
struct NetworkInterfaceInfo {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 address, or an IPv6 one beyond link-local
};

// The platform's internet reachability on desktop: some interface other
// than loopback is up and has an address. Forced offline by a setting
// (NetworkSettings::forceOffline). Main thread only.
class Reachability {
 public:
  static bool IsInternetReachable();
  static bool AnyUsable(const std::vector<NetworkInterfaceInfo>& interfaces);
  static std::vector<NetworkInterfaceInfo> Interfaces();
  // Tests pin the answer; nullopt asks the system again.
  static void SetOverride(std::optional<bool> reachable);
};
