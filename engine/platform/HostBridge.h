#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A reference to an object or class on the host side; id 0 is the host's null.
struct HostObject {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const HostObject&) const = default;
};

// A boxed argument or result of a host call.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, HostObject>;

// A failed host call: no such class, field or method, a call on null, a
// wrong argument, or the host's own exception.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bridge into the phone's host runtime, reduced to what the game needs:
// classes by name, static fields, static and instance calls with boxed
// arguments, and the release of every handle opened. The game's entry class
// holds the app's own activity in its static field "currentActivity".
// Main thread only.
class HostBridge {
 public:
  static constexpr const char* EntryClass = "pathpaw.host.HostPlayer";

  virtual ~HostBridge() = default;
  virtual HostObject FindClass(const std::string& name) = 0;
  virtual HostValue GetStatic(HostObject cls, const std::string& field) = 0;
  virtual HostValue CallStatic(HostObject cls, const std::string& method, const std::vector<HostValue>& args) = 0;
  virtual HostValue Call(HostObject obj, const std::string& method, const std::vector<HostValue>& args) = 0;
  virtual void Release(HostObject handle) = 0;

  // The bridge in use (the desktop host unless one was installed).
  static HostBridge& Current();
  // Installs a bridge; null goes back to the desktop host. Returns the old one.
  static std::unique_ptr<HostBridge> Install(std::unique_ptr<HostBridge> bridge);
};

// Typed views of a result; HostError when the value is of another kind.
int32_t HostInt(const HostValue& v, const std::string& what);
int64_t HostLong(const HostValue& v, const std::string& what);
float HostFloat(const HostValue& v, const std::string& what);
HostObject HostObjectOf(const HostValue& v, const std::string& what);

// Releases its handle when it goes out of scope, also when a call throws.
class HostRef {
 public:
  HostRef() = default;
  HostRef(HostBridge& bridge, HostObject handle) : bridge_(&bridge), handle_(handle) {}
  HostRef(HostRef&& o) noexcept : bridge_(o.bridge_), handle_(o.handle_) { o.handle_ = {}; }
  HostRef& operator=(HostRef&& o) noexcept {
    if (this != &o) {
      Reset();
      bridge_ = o.bridge_;
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  HostRef(const HostRef&) = delete;
  HostRef& operator=(const HostRef&) = delete;
  ~HostRef() { Reset(); }

  HostObject get() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  void Reset() {
    if (bridge_ && handle_) bridge_->Release(handle_);
    handle_ = {};
  }

 private:
  HostBridge* bridge_ = nullptr;
  HostObject handle_;
};
