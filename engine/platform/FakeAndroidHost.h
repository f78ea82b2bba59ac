#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/platform/HostObjectTable.h"

// A stand-in for the phone's host in tests: it models what changes with the
// API level (VibrationEffect exists from 26, its predefined effects from
// 29), records every call in order, and can be told to lack the activity,
// the vibrator service or any named field or method. Each handle must be
// released once; openHandles() shows what was leaked.
class FakeAndroidHost : public HostBridge {
 public:
  int apiLevel = 29;
  bool hasActivity = true;
  bool hasVibrator = true;
  std::set<std::string> missing;  // "Class.FIELD" or "method" names that fail
  float widthPixels = 1080, heightPixels = 2340, pointWidth = 411, pointHeight = 891;
  int64_t uptimeMs = 0;

  std::vector<std::string> calls;       // every bridge call, in order
  std::vector<std::string> vibrations;  // what the vibrator was asked: "vibrate 20", "oneshot 200 -1", "predefined 0"
  int releases = 0;
  int doubleReleases = 0;

  HostObject FindClass(const std::string& name) override;
  HostValue GetStatic(HostObject cls, const std::string& field) override;
  HostValue CallStatic(HostObject cls, const std::string& method, const std::vector<HostValue>& args) override;
  HostValue Call(HostObject obj, const std::string& method, const std::vector<HostValue>& args) override;
  void Release(HostObject handle) override;

  size_t openHandles() const { return table_.openCount(); }

  // The predefined effect ids of the phone's VibrationEffect class.
  static const std::map<std::string, int>& EffectIds();

 private:
  void Fail(const std::string& what) const;
  HostObjectTable table_;
};

// Text of a call argument list, as recorded: "long 20, int -1".
std::string DescribeHostArgs(const std::vector<HostValue>& args);
