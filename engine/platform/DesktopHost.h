#pragma once
#include <functional>
#include <string>

#include "engine/platform/HostBridge.h"
#include "engine/platform/HostObjectTable.h"

// The host on a desktop machine: the activity's screen size comes from the
// game window, orientation requests do nothing, elapsed real time is the
// monotonic clock, and vibrations rumble a connected game controller or
// haptic device, else write one log line per pattern. It reports API level
// 29, so the predefined patterns keep their distinct shapes. Other
// activity methods can be added by the services that need them.
class DesktopHost : public HostBridge {
 public:
  using ActivityMethod = std::function<HostValue(const std::vector<HostValue>& args)>;
  static constexpr int ApiLevel = 29;

  DesktopHost();
  ~DesktopHost() override;

  void AddActivityMethod(const std::string& name, ActivityMethod method);

  HostObject FindClass(const std::string& name) override;
  HostValue GetStatic(HostObject cls, const std::string& field) override;
  HostValue CallStatic(HostObject cls, const std::string& method, const std::vector<HostValue>& args) override;
  HostValue Call(HostObject obj, const std::string& method, const std::vector<HostValue>& args) override;
  void Release(HostObject handle) override;

  size_t openHandles() const { return table_.openCount(); }
  // A controller or haptic device took the last pattern's rumble.
  bool hasRumble() const { return controller_ || haptic_; }

 private:
  // strength in [0, 1]
  void Rumble(const std::string& pattern, float strength, int milliseconds);

  HostObjectTable table_;
  std::map<std::string, ActivityMethod> activityMethods_;
  bool hapticsTried_ = false;
  void* controller_ = nullptr;  // SDL_GameController*
  void* haptic_ = nullptr;      // SDL_Haptic*
};
