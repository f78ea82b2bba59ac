/*
 * Implements the cipher interface with OpenSSL's EVP calls, for builds other than the browser's.
 * Encryption and decryption share Run, which makes a new context for each call, so no state passes
 * between calls. Library failures become CipherError.
 */
#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/platform/AesStringCipher.h"
#include "engine/platform/CipherBackend.h"
#include "engine/platform/CipherBackends.h"

namespace {
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

class OpenSslBackend final : public CipherBackend {
 public:
  const char* Name() const override { return "OpenSSL"; }

  void RandomBytes(unsigned char* out, size_t count) const override {
    while (count > 0) {
      // RAND_bytes takes an int count, so larger requests are filled in several rounds; a count of
      // 0 asks for nothing.
      const int n = static_cast<int>(std::min<size_t>(count, INT_MAX));
      if (RAND_bytes(out, n) != 1) throw CipherError("no random bytes for the IV");
      out += n;
      count -= static_cast<size_t>(n);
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
    unsigned int length = 0;
    // The length check makes sure the whole 32-byte array was filled.
    if (EVP_Digest(in, size, out, &length, EVP_sha256(), nullptr) != 1 || length != DigestSize)
      throw CipherError("digest failed");
  }

 private:
  // Each call starts a new CBC chain from iv. To carry on a text over several calls, the caller
  // must pass the last cipher block of the previous piece as the next iv.
  static void Run(bool encrypt, const unsigned char* key, const unsigned char* iv, const unsigned char* in,
                  unsigned char* out, size_t size) {
    // The smart pointer frees the context on every way out, the throws below included.
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw CipherError("cannot create a cipher context");
    // Padding is switched off because the input is whole blocks. Left on, encryption would add a
    // block beyond size and decryption would hold back and check the last one.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
      throw CipherError("cipher set-up failed");
    // Callers hand over pieces that fit EVP's int lengths.
    if (size > static_cast<size_t>(INT_MAX)) throw CipherError("cipher piece too long");
    int written = 0;
    // Without padding, whole blocks come out at once: 48 bytes in must give 48 out. A size such as
    // 50 would write only 48 and so throw.
    if (EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(size)) != 1 ||
        static_cast<size_t>(written) != size)
      throw CipherError(encrypt ? "encryption failed" : "decryption failed");
    out += size;
    int tail = 0;
    // Nothing may be left over at this point; a partial block makes the final call fail.
    if (EVP_CipherFinal_ex(ctx.get(), out, &tail) != 1 || tail != 0)
      throw CipherError(encrypt ? "encryption failed" : "decryption failed");
  }
};
}  // namespace

const CipherBackend& OpenSslCipherBackend() {
  static const OpenSslBackend backend;
  return backend;
}
#endif
