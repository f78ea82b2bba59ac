/*
 * Implements the same cipher interface with libtomcrypt, for the browser build and for desktop
 * builds that have the library. The constructor registers AES and keeps its index, which Run needs
 * for each CBC operation. Run sets up its own chain per call, so calls share nothing but that
 * index.
 */
#if defined(__EMSCRIPTEN__) || defined(PATHPAW_HAVE_TOMCRYPT)
#include <tomcrypt.h>

#include <algorithm>
#include <climits>
#include <string>
#include <sys/random.h>

#include "engine/platform/AesStringCipher.h"
#include "engine/platform/CipherBackend.h"
#include "engine/platform/CipherBackends.h"

namespace {
class TomCryptBackend final : public CipherBackend {
 public:
  // register_cipher returns -1 on failure. The constructor does not throw; Run reports it at the
  // first encryption or decryption, while random bytes and digests work without the index.
  TomCryptBackend() : aes_(register_cipher(&aes_desc)) {}

  const char* Name() const override { return "libtomcrypt"; }

  // getentropy reads the system's generator (the browser's crypto in the
  // web build), at most 256 bytes a call.
  void RandomBytes(unsigned char* out, size_t count) const override {
    while (count > 0) {
      // A request for 600 bytes is filled as 256, 256 and 88, because getentropy refuses more than
      // 256.
      const size_t n = std::min<size_t>(count, 256);
      if (getentropy(out, n) != 0) throw CipherError("no random bytes for the IV");
      out += n;
      count -= n;
    }
  }
  void EncryptCbc(const unsigned char* key, const unsigned char* iv, const unsigned char* in, unsigned char* out,
                  size_t size) const override {
    Run(true, key, iv, in, out, size);
  }
  void DecryptCbc(const unsigned char* key, const unsigned char* iv, const unsigned char* in, unsigned char* out,
                  size_t size) const override {
    Run(false, key, iv, in, out, size);
  }
  void Sha256(const unsigned char* in, size_t size, unsigned char (&out)[DigestSize]) const override {
    hash_state md;
    if (sha256_init(&md) != CRYPT_OK) throw CipherError("digest failed");
    // In pieces that fit an unsigned long on every target.
    while (size > 0) {
      const size_t n = std::min<size_t>(size, 1u << 30);
      // The hash state carries over from piece to piece, so the digest is the same as for one long
      // input. Empty input skips the loop and gives the digest of no bytes.
      if (sha256_process(&md, in, static_cast<unsigned long>(n)) != CRYPT_OK) throw CipherError("digest failed");
      in += n;
      size -= n;
    }
    if (sha256_done(&md, out) != CRYPT_OK) throw CipherError("digest failed");
  }

 private:
  // The chain starts anew from iv at each call, so a text continued over several calls needs the
  // previous piece's last cipher block as iv.
  void Run(bool encrypt, const unsigned char* key, const unsigned char* iv, const unsigned char* in,
           unsigned char* out, size_t size) const {
    if (aes_ < 0) throw CipherError("cipher set-up failed");
    symmetric_CBC cbc;
    // The 0 asks for the cipher's standard number of rounds. This CBC mode adds no padding, so
    // size must be whole blocks.
    if (cbc_start(aes_, iv, key, static_cast<int>(KeySize), 0, &cbc) != CRYPT_OK)
      throw CipherError("cipher set-up failed");
    // Callers hand over pieces that fit a 32-bit unsigned long.
    if (size > static_cast<size_t>(INT_MAX)) throw CipherError("cipher piece too long");
    const auto len = static_cast<unsigned long>(size);
    const int status = encrypt ? cbc_encrypt(in, out, len, &cbc) : cbc_decrypt(in, out, len, &cbc);
    // The status is kept until the chain has been closed, so cbc_done runs after a failure as
    // well.
    cbc_done(&cbc);
    if (status != CRYPT_OK) throw CipherError(encrypt ? "encryption failed" : "decryption failed");
  }

  int aes_;
};
}  // namespace

const CipherBackend& TomCryptCipherBackend() {
  // Built once, on first use, so the cipher is registered by a single constructor run.
  static const TomCryptBackend backend;
  return backend;
}
#endif
