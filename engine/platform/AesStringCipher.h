#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

class CipherBackend;

// Text <-> Base64 text under AES-128-CBC with PKCS#7 padding. Every call to
// Encrypt draws a fresh random 16-byte IV; the stored form is Base64 of
// IV + cipher text. The key is the first 16 bytes of the UTF-8 key text,
// which must be at least 16 bytes long. Key material is never logged or put
// into exception messages.
class AesStringCipher {
 public:
  static std::string Encrypt(std::string_view plainText, std::string_view keyText);
  // Throws CipherError for bad Base64, a short or misaligned body, bad
  // padding (wrong key, damage) or a result that is not UTF-8.
  static std::string Decrypt(std::string_view cipherText, std::string_view keyText);
  // The same through a chosen crypto library (the calls above use the
  // build's own, CipherBackend::Default()).
  static std::string Encrypt(std::string_view plainText, std::string_view keyText, const CipherBackend& backend);
  static std::string Decrypt(std::string_view cipherText, std::string_view keyText, const CipherBackend& backend);

  static constexpr size_t KeySize = 16;
  static constexpr size_t BlockSize = 16;

  // Crypto libraries count bytes in an int (or a 32-bit long), so longer
  // texts go through the cipher in pieces of at most maxPiece bytes (a whole
  // number of blocks). The plain calls use the largest; tests use small
  // pieces to walk the boundaries.
  static constexpr size_t MaxPiece = size_t(1) << 30;
  static std::string EncryptInPieces(std::string_view plainText, std::string_view keyText, size_t maxPiece,
                                     const CipherBackend& backend);
  static std::string DecryptInPieces(std::string_view cipherText, std::string_view keyText, size_t maxPiece,
                                     const CipherBackend& backend);
};

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
