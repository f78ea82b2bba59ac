/*
 * Keeps the bridge that Current hands out and unpacks boxed results. Current creates a DesktopHost
 * whenever the slot is empty, which is how installing null takes effect.
 */
#include "engine/platform/HostBridge.h"

#include "engine/platform/DesktopHost.h"

namespace {
std::unique_ptr<HostBridge>& HostBridgeSlot() {
  static std::unique_ptr<HostBridge> bridge;
  return bridge;
}

template <class T>
T As(const HostValue& v, const std::string& what, const char* kind) {
  // Only an exact match passes: HostLong refuses an int32_t instead of widening it.
  if (const T* t = std::get_if<T>(&v)) return *t;
  throw HostError(what + " is not " + kind);
}
}  // namespace

HostBridge& HostBridge::Current() {
  auto& b = HostBridgeSlot();
  if (!b) b = std::make_unique<DesktopHost>();
  return *b;
}

std::unique_ptr<HostBridge> HostBridge::Install(std::unique_ptr<HostBridge> bridge) {
  // The caller now owns the old bridge. A HostRef keeps a plain pointer to its bridge, so such
  // refs must be released before the bridge is destroyed.
  auto old = std::move(HostBridgeSlot());
  HostBridgeSlot() = std::move(bridge);
  return old;
}

int32_t HostInt(const HostValue& v, const std::string& what) { return As<int32_t>(v, what, "an int"); }
int64_t HostLong(const HostValue& v, const std::string& what) { return As<int64_t>(v, what, "a long"); }
float HostFloat(const HostValue& v, const std::string& what) { return As<float>(v, what, "a float"); }
HostObject HostObjectOf(const HostValue& v, const std::string& what) { return As<HostObject>(v, what, "an object"); }
