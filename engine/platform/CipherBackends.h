#pragma once
// The backends built into this program (see CipherBackend::All).
class CipherBackend;
#ifndef __EMSCRIPTEN__
const CipherBackend& OpenSslCipherBackend();
#endif
#if defined(__EMSCRIPTEN__) || defined(PATHPAW_HAVE_TOMCRYPT)
const CipherBackend& TomCryptCipherBackend();
#endif
