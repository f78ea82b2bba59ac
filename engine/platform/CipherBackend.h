#pragma once
#include <cstddef>

// What the game needs of a crypto library: AES-128 in CBC mode over whole
// blocks for the stored format, random bytes, and SHA-256 for fingerprints. The desktop build uses
// OpenSSL, the browser build libtomcrypt; both sit behind this interface so
// that the same tests hold both to one stored form. Every operation throws
// CipherError on failure.
class CipherBackend {
 public:
  static constexpr size_t KeySize = 16;
  static constexpr size_t BlockSize = 16;
  static constexpr size_t DigestSize = 32;

  virtual ~CipherBackend() = default;
  virtual const char* Name() const = 0;
  virtual void RandomBytes(unsigned char* out, size_t count) const = 0;
  // size is a multiple of BlockSize and at most INT_MAX; in and out may not
  // overlap.
  virtual void EncryptCbc(const unsigned char* key, const unsigned char* iv, const unsigned char* in,
                          unsigned char* out, size_t size) const = 0;
  virtual void DecryptCbc(const unsigned char* key, const unsigned char* iv, const unsigned char* in,
                          unsigned char* out, size_t size) const = 0;
  virtual void Sha256(const unsigned char* in, size_t size, unsigned char (&out)[DigestSize]) const = 0;

  // The build's backend.
  static const CipherBackend& Default();
  // Every backend built into this program (tests run over all of them).
  static const CipherBackend* const* All(size_t& count);
};
