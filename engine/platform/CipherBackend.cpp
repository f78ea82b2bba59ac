/*
 * Chooses the crypto library at compile time: libtomcrypt for the browser, OpenSSL elsewhere. All
 * lists what was compiled in, so a desktop build has two entries when PATHPAW_HAVE_TOMCRYPT is
 * defined.
 */
#include "engine/platform/CipherBackend.h"

#include "engine/platform/CipherBackends.h"

const CipherBackend& CipherBackend::Default() {
#ifdef __EMSCRIPTEN__
  return TomCryptCipherBackend();
#else
  return OpenSslCipherBackend();
#endif
}

const CipherBackend* const* CipherBackend::All(size_t& count) {
  static const CipherBackend* const all[] = {
#ifndef __EMSCRIPTEN__
      &OpenSslCipherBackend(),
#endif
#if defined(__EMSCRIPTEN__) || defined(PATHPAW_HAVE_TOMCRYPT)
      &TomCryptCipherBackend(),
#endif
  };
  count = sizeof all / sizeof all[0];
  return all;
}
