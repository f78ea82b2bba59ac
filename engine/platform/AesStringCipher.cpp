#include "engine/platform/AesStringCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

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
}  // namespace

std::string AesStringCipher::Encrypt(std::string_view plainText, std::string_view keyText) {
  const unsigned char* key = Key(keyText);
  unsigned char iv[BlockSize];
  if (RAND_bytes(iv, sizeof iv) != 1) throw CipherError("no random bytes for the IV");
  CtxPtr ctx = NewCtx();
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv) != 1) throw CipherError("cipher set-up failed");
  std::string out(reinterpret_cast<const char*>(iv), BlockSize);
  out.resize(BlockSize + plainText.size() + BlockSize);
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + BlockSize);
  int n1 = 0, n2 = 0;
  if (EVP_EncryptUpdate(ctx.get(), dst, &n1, reinterpret_cast<const unsigned char*>(plainText.data()),
                        static_cast<int>(plainText.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
    throw CipherError("encryption failed");
  out.resize(BlockSize + static_cast<size_t>(n1 + n2));
  return Base64::Encode(out);
}

std::string AesStringCipher::Decrypt(std::string_view cipherText, std::string_view keyText) {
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
  const int bodyLen = static_cast<int>(raw.size() - BlockSize);
  CtxPtr ctx = NewCtx();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv) != 1) throw CipherError("cipher set-up failed");
  std::string out(static_cast<size_t>(bodyLen) + BlockSize, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n1 = 0, n2 = 0;
  if (EVP_DecryptUpdate(ctx.get(), dst, &n1, body, bodyLen) != 1 || EVP_DecryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
    throw CipherError("cannot decipher: bad padding (wrong key or damaged text)");
  out.resize(static_cast<size_t>(n1 + n2));
  if (!IsValidUtf8(out)) throw CipherError("cannot decipher: the result is not UTF-8 (wrong key or damaged text)");
  return out;
}
