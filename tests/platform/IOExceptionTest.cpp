/*
 * Checks how an errno value becomes a Windows-style result code while the errno itself and the
 * message stay readable.
 */
#include "engine/platform/IOException.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(IOException, ResultCodeCarriesTheWin32ErrorInTheLow16Bits) {
  struct Case {
    int err;
    uint32_t low;
  };
  for (Case c : {Case{ENOSPC, 0x70}, Case{EDQUOT, 0x27}, Case{EACCES, 0x05}, Case{EROFS, 0x05}, Case{ENOENT, 0x02}}) {
    IOException e(c.err, "op");
    EXPECT_EQ(static_cast<uint32_t>(e.hresult()) & 0xFFFFu, c.low) << c.err;
    // The upper half is fixed, so ENOSPC gives 0x80070070 as a whole.
    EXPECT_EQ(static_cast<uint32_t>(e.hresult()) & 0xFFFF0000u, 0x80070000u) << c.err;
    EXPECT_EQ(e.errnoValue(), c.err);
  }
  EXPECT_NE(std::string(IOException(ENOSPC, "cannot write x").what()).find("cannot write x"), std::string::npos);
}
