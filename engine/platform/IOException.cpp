/*
 * Turns an errno into an exception whose message, error number and Win32-style result code are all
 * fixed at construction.
 */
#include "engine/platform/IOException.h"

#include <cerrno>
#include <cstring>

// An errnoValue of 0 means there is no system error to name: the message is just what, without a
// strerror suffix, while hresult still becomes 0x8007001F through the default case.
IOException::IOException(int errnoValue, const std::string& what)
    : std::runtime_error(errnoValue ? what + ": " + std::strerror(errnoValue) : what),
      errno_(errnoValue),
      hresult_(HResultFromErrno(errnoValue)) {}

// ENOSPC, for example, gives 0x80070070, which reads as -2147024784 in an int32_t.
int32_t IOException::HResultFromErrno(int e) {
  uint32_t win32;
  switch (e) {
    case ENOSPC: win32 = 0x70; break;   // ERROR_DISK_FULL
    case EDQUOT: win32 = 0x27; break;   // ERROR_HANDLE_DISK_FULL: out of quota
    case EACCES:
    case EPERM:
    case EROFS: win32 = 0x05; break;    // ERROR_ACCESS_DENIED
    case ENOENT: win32 = 0x02; break;   // ERROR_FILE_NOT_FOUND
    case ENOTDIR: win32 = 0x03; break;  // ERROR_PATH_NOT_FOUND
    case EMFILE: win32 = 0x04; break;   // ERROR_TOO_MANY_OPEN_FILES
    case EIO: win32 = 0x1F; break;      // ERROR_GEN_FAILURE
    default: win32 = 0x1F; break;
  }
  // 0x80070000 | code, as a signed 32-bit value.
  return static_cast<int32_t>(0x80070000u | win32);
}
