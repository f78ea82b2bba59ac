#include "engine/platform/AesStringCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/Utf8.h"

namespace {
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Key(std::string_view keyText) {
  if (keyText.size() < AesStringCipher::KeySize) throw CipherError("the cipher key text must be at least 16 bytes of UTF-8");
  return reinterpret_cast<const unsigned char*>(keyText.data());
}

CtxPtr NewCtx() {
  CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw CipherError("cannot create a cipher context");
  return ctx;
}

// A piece is a whole number of blocks, at least one.
size_t Piece(size_t maxPiece) {
  const size_t blocks = std::max<size_t>(1, std::min(maxPiece, AesStringCipher::MaxPiece) / AesStringCipher::BlockSize);
  return blocks * AesStringCipher::BlockSize;
}

// Runs Update over in, piece by piece, writing to out; the bytes written.
template <class UpdateFn>
bool UpdateInPieces(UpdateFn update, const unsigned char* in, size_t size, unsigned char* out, size_t piece,
                    size_t& written) {
  written = 0;
  for (size_t at = 0; at < size;) {
    const size_t n = std::min(piece, size - at);
    int produced = 0;
    if (update(out + written, &produced, in + at, static_cast<int>(n)) != 1) return false;
    written += static_cast<size_t>(produced);
    at += n;
  }
  return true;
}
}  // namespace

std::string AesStringCipher::Encrypt(std::string_view plainText, std::string_view keyText) {
  return EncryptInPieces(plainText, keyText, MaxPiece);
}

std::string AesStringCipher::Decrypt(std::string_view cipherText, std::string_view keyText) {
  return DecryptInPieces(cipherText, keyText, MaxPiece);
}

std::string AesStringCipher::EncryptInPieces(std::string_view plainText, std::string_view keyText, size_t maxPiece) {
  const unsigned char* key = Key(keyText);
  unsigned char iv[BlockSize];
  if (RAND_bytes(iv, sizeof iv) != 1) throw CipherError("no random bytes for the IV");
  CtxPtr ctx = NewCtx();
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv) != 1) throw CipherError("cipher set-up failed");
  std::string out(reinterpret_cast<const char*>(iv), BlockSize);
  out.resize(BlockSize + plainText.size() + BlockSize);
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + BlockSize);
  size_t n1 = 0;
  int n2 = 0;
  auto update = [&](unsigned char* o, int* ol, const unsigned char* i, int il) {
    return EVP_EncryptUpdate(ctx.get(), o, ol, i, il);
  };
  if (!UpdateInPieces(update, reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(), dst,
                      Piece(maxPiece), n1) ||
      EVP_EncryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
    throw CipherError("encryption failed");
  out.resize(BlockSize + n1 + static_cast<size_t>(n2));
  return Base64::Encode(out);
}

std::string AesStringCipher::DecryptInPieces(std::string_view cipherText, std::string_view keyText, size_t maxPiece) {
  const unsigned char* key = Key(keyText);
  std::string raw;
  try {
    raw = Base64::Decode(cipherText);
  } catch (const std::invalid_argument& e) {
    throw CipherError(std::string("not a cipher text: ") + e.what());
  }
  if (raw.size() < 2 * BlockSize || raw.size() % BlockSize != 0)
    throw CipherError("not a cipher text: wrong length");
  const auto* iv = reinterpret_cast<const unsigned char*>(raw.data());
  const auto* body = iv + BlockSize;
  const size_t bodyLen = raw.size() - BlockSize;
  CtxPtr ctx = NewCtx();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv) != 1) throw CipherError("cipher set-up failed");
  std::string out(bodyLen + BlockSize, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  size_t n1 = 0;
  int n2 = 0;
  auto update = [&](unsigned char* o, int* ol, const unsigned char* i, int il) {
    return EVP_DecryptUpdate(ctx.get(), o, ol, i, il);
  };
  if (!UpdateInPieces(update, body, bodyLen, dst, Piece(maxPiece), n1) ||
      EVP_DecryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
    throw CipherError("cannot decipher: bad padding (wrong key or damaged text)");
  out.resize(n1 + static_cast<size_t>(n2));
  if (!IsValidUtf8(out)) throw CipherError("cannot decipher: the result is not UTF-8 (wrong key or damaged text)");
  return out;
}
