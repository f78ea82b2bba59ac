/*
 * Turns text into Base64 of a random IV followed by AES-CBC blocks, and back again. The Encrypt
 * and Decrypt overloads lead to EncryptInPieces and DecryptInPieces, which hand the backend a
 * bounded run of blocks at a time. The piece size does not affect the format, so both sides may
 * use different ones.
 */
#include "engine/platform/AesStringCipher.h"

#include <algorithm>
#include <string>

#include "engine/platform/Base64.h"
#include "engine/platform/CipherBackend.h"
#include "engine/platform/Utf8.h"

namespace {
const unsigned char* Key(std::string_view keyText) {
  // The backend gets a bare pointer into keyText without a length, so this check keeps it from
  // reading past the end.
  if (keyText.size() < AesStringCipher::KeySize) throw CipherError("the cipher key text must be at least 16 bytes of UTF-8");
  return reinterpret_cast<const unsigned char*>(keyText.data());
}

unsigned char* Bytes(std::string& s, size_t offset = 0) { return reinterpret_cast<unsigned char*>(s.data() + offset); }

// A piece is a whole number of blocks, at least one.
size_t Piece(size_t maxPiece) {
  // Rounds down to whole blocks: 40 gives 32 if MaxPiece allows it, and 5 gives 16 rather than 0,
  // which would stall the loops.
  const size_t blocks = std::max<size_t>(1, std::min(maxPiece, AesStringCipher::MaxPiece) / AesStringCipher::BlockSize);
  return blocks * AesStringCipher::BlockSize;
}
}  // namespace

std::string AesStringCipher::Encrypt(std::string_view plainText, std::string_view keyText) {
  return EncryptInPieces(plainText, keyText, MaxPiece, CipherBackend::Default());
}

std::string AesStringCipher::Decrypt(std::string_view cipherText, std::string_view keyText) {
  return DecryptInPieces(cipherText, keyText, MaxPiece, CipherBackend::Default());
}

std::string AesStringCipher::Encrypt(std::string_view plainText, std::string_view keyText,
                                     const CipherBackend& backend) {
  return EncryptInPieces(plainText, keyText, MaxPiece, backend);
}

std::string AesStringCipher::Decrypt(std::string_view cipherText, std::string_view keyText,
                                     const CipherBackend& backend) {
  return DecryptInPieces(cipherText, keyText, MaxPiece, backend);
}

std::string AesStringCipher::EncryptInPieces(std::string_view plainText, std::string_view keyText, size_t maxPiece,
                                             const CipherBackend& backend) {
  const unsigned char* key = Key(keyText);
  // PKCS#7: 1 to 16 bytes, each holding the count.
  const size_t pad = BlockSize - plainText.size() % BlockSize;
  // A text of 5 bytes gets 11 bytes of value 11; one of 16 gets a whole extra block, so there is
  // padding to remove in every case.
  std::string padded;
  padded.reserve(plainText.size() + pad);
  padded.append(plainText);
  padded.append(pad, static_cast<char>(pad));

  std::string out(BlockSize + padded.size(), '\0');
  backend.RandomBytes(Bytes(out), BlockSize);
  // CBC runs on across pieces: each piece's IV is the cipher block before it.
  const size_t piece = Piece(maxPiece);
  for (size_t at = 0; at < padded.size(); at += piece) {
    const size_t n = std::min(piece, padded.size() - at);
    backend.EncryptCbc(key, Bytes(out, at), Bytes(padded, at), Bytes(out, BlockSize + at), n);
  }
  return Base64::Encode(out);
}

std::string AesStringCipher::DecryptInPieces(std::string_view cipherText, std::string_view keyText, size_t maxPiece,
                                             const CipherBackend& backend) {
  const unsigned char* key = Key(keyText);
  std::string raw;
  try {
    raw = Base64::Decode(cipherText);
  } catch (const std::invalid_argument& e) {
    throw CipherError(std::string("not a cipher text: ") + e.what());
  }
  // The least possible is the IV plus one block, as even empty text is padded. This also keeps out
  // from being empty when its last byte is read.
  if (raw.size() < 2 * BlockSize || raw.size() % BlockSize != 0)
    throw CipherError("not a cipher text: wrong length");
  std::string out(raw.size() - BlockSize, '\0');
  const size_t piece = Piece(maxPiece);
  for (size_t at = 0; at < out.size(); at += piece) {
    const size_t n = std::min(piece, out.size() - at);
    backend.DecryptCbc(key, Bytes(raw, at), Bytes(raw, BlockSize + at), Bytes(out, at), n);
  }
  const auto pad = static_cast<unsigned char>(out.back());
  bool padOk = pad >= 1 && pad <= BlockSize;
  for (size_t i = 0; padOk && i < pad; ++i) padOk = static_cast<unsigned char>(out[out.size() - 1 - i]) == pad;
  if (!padOk) throw CipherError("cannot decipher: bad padding (wrong key or damaged text)");
  out.resize(out.size() - pad);
  // A wrong key can yield valid padding by chance, for instance a last byte of 1, so this catches
  // many such cases.
  if (!IsValidUtf8(out)) throw CipherError("cannot decipher: the result is not UTF-8 (wrong key or damaged text)");
  return out;
}
