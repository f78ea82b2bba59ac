#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

// A failed file operation. Carries the OS error number and the same failure
// as a 32-bit result code in the Win32 style (0x8007xxxx), which is what the
// storage layer's disk-full check looks at.
class IOException : public std::runtime_error {
 public:
  IOException(int errnoValue, const std::string& what);
  int errnoValue() const { return errno_; }
  int32_t hresult() const { return hresult_; }

  // errno -> 0x8007xxxx with the matching Win32 error in the low 16 bits.
  static int32_t HResultFromErrno(int errnoValue);

 private:
  int errno_;
  int32_t hresult_;
};
