#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/HostBridge.h"

// The handle table of an in-process host: every class lookup, object result
// or field read hands out a new handle (as the phone's local references
// do), and each must be released once.
class HostObjectTable {
 public:
  struct Entry {
    std::string kind;   // "class", "activity", "vibrator", "effect", ...
    std::string name;   // class name, or what the object stands for
    int64_t a = 0, b = 0;  // an object's own numbers (an effect's id or length and amplitude)
  };

  HostObject Open(Entry e) {
    const uint32_t id = next_++;
    live_[id] = std::move(e);
    return HostObject{id};
  }
  // HostError for the null handle or one that is not open.
  const Entry& Get(HostObject h, const std::string& what) const {
    auto it = live_.find(h.id);
    if (it == live_.end()) throw HostError(what + " on " + (h ? "a released handle" : "null"));
    return it->second;
  }
  // False when the handle is not open (a double release).
  bool Close(HostObject h) { return live_.erase(h.id) == 1; }
  size_t openCount() const { return live_.size(); }

 private:
  uint32_t next_ = 1;
  std::map<uint32_t, Entry> live_;
};
