/*
 * Answers whether the machine looks online by inspecting its network interfaces; no packet is
 * sent. IsInternetReachable asks three sources in turn: the pinned answer, the forceOffline
 * setting, then Interfaces() judged by AnyUsable. The pin is a static shared by all callers.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

#include "engine/platform/NetworkSettings.h"

namespace {
std::optional<bool>& Override() {
  static std::optional<bool> value;
  return value;
}
}  // namespace

bool Reachability::AnyUsable(const std::vector<NetworkInterfaceInfo>& interfaces) {
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetworkInterfaceInfo& i) { return i.up && !i.loopback && i.hasAddress; });
}

// getifaddrs lists one entry per address, so entries are merged by name: an interface with an IPv4
// and an IPv6 address appears twice in the list and once in the result. A failed call gives an
// empty list, which AnyUsable reports as offline.
std::vector<NetworkInterfaceInfo> Reachability::Interfaces() {
  std::vector<NetworkInterfaceInfo> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const NetworkInterfaceInfo& i) { return i.name == a->ifa_name; });
    if (it == out.end()) it = out.insert(out.end(), NetworkInterfaceInfo{a->ifa_name});
    it->up = it->up || (a->ifa_flags & IFF_UP);
    it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
    // Some entries carry no address; their flags have been counted by now.
    if (!a->ifa_addr) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      it->hasAddress = true;
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) it->hasAddress = true;
    }
  }
  ::freeifaddrs(list);
  return out;
}

bool Reachability::IsInternetReachable() {
  // The pin comes first, so a pinned true wins even over forceOffline.
  if (Override()) return *Override();
  if (NetworkSettings::Load().forceOffline) return false;
  return AnyUsable(Interfaces());
}

void Reachability::SetOverride(std::optional<bool> reachable) { Override() = reachable; }
