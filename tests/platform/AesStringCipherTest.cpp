#include "engine/platform/AesStringCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/platform/Base64.h"

namespace {
std::string RandomKeyText() {
  unsigned char b[12];
  RAND_bytes(b, sizeof b);
  std::string s;
  for (unsigned char c : b) s += "0123456789abcdef"[c >> 4], s += "0123456789abcdef"[c & 15];
  return s;  // 24 bytes of ASCII
}

// An independent AES-128-CBC + PKCS#7 run, to check the stored form.
std::string OpenSslCbc(bool encrypt, const std::string& key16, const std::string& iv, const std::string& in) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key16.data()),
                    reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
  std::string out(in.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                   reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  const int ok = EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
  EVP_CIPHER_CTX_free(ctx);
  if (ok != 1) return "<fail>";
  out.resize(n1 + n2);
  return out;
}
}  // namespace

TEST(AesStringCipher, StoredFormIsBase64OfIvThenCbcPkcs7) {
  const std::string key = RandomKeyText();
  for (const std::string& plain : {std::string(), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
                                  std::string("<GameData>\xe3\x81\x82</GameData>")}) {
    const std::string stored = AesStringCipher::Encrypt(plain, key);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
    const std::string raw = Base64::Decode(stored);
    ASSERT_EQ(raw.size(), 16 + (plain.size() / 16 + 1) * 16) << plain;
    EXPECT_EQ(OpenSslCbc(false, key.substr(0, 16), raw.substr(0, 16), raw.substr(16)), plain);
  }
}

TEST(AesStringCipher, ReadsTextMadeByAnotherImplementation) {
  const std::string key = RandomKeyText();
  const std::string iv(16, '\x07');
  const std::string plain = "stage 12, skin 3";
  const std::string stored = Base64::Encode(iv + OpenSslCbc(true, key.substr(0, 16), iv, plain));
  EXPECT_EQ(AesStringCipher::Decrypt(stored, key), plain);
}

TEST(AesStringCipher, OnlyTheFirst16KeyBytesCount) {
  const std::string key = RandomKeyText();
  const std::string stored = AesStringCipher::Encrypt("same", key);
  EXPECT_EQ(AesStringCipher::Decrypt(stored, key.substr(0, 16) + "anything else"), "same");
}

TEST(AesStringCipher, EveryCallDrawsAFreshIv) {
  const std::string key = RandomKeyText();
  const std::string a = AesStringCipher::Encrypt("same text", key);
  const std::string b = AesStringCipher::Encrypt("same text", key);
  EXPECT_NE(Base64::Decode(a).substr(0, 16), Base64::Decode(b).substr(0, 16));
  EXPECT_EQ(AesStringCipher::Decrypt(a, key), AesStringCipher::Decrypt(b, key));
}

TEST(AesStringCipher, BadInputRaisesCipherError) {
  const std::string key = RandomKeyText();
  const std::string good = AesStringCipher::Encrypt("hello there, long enough", key);
  const std::string raw = Base64::Decode(good);
  std::string flippedLast = raw;
  flippedLast.back() ^= 0x55;
  const std::string cases[] = {
      "not base64 at all!",
      Base64::Encode(raw.substr(0, 16)),                  // IV only
      Base64::Encode(raw.substr(0, raw.size() - 3)),      // not whole blocks
      Base64::Encode(flippedLast),                        // padding destroyed
  };
  for (const auto& c : cases) EXPECT_THROW(AesStringCipher::Decrypt(c, key), CipherError) << c;
  std::string other = RandomKeyText();
  // A wrong key fails the padding or the UTF-8 check; across tries it never reads.
  int read = 0;
  for (int i = 0; i < 20; ++i) {
    try {
      AesStringCipher::Decrypt(AesStringCipher::Encrypt("record text", key), other);
      ++read;
    } catch (const CipherError&) {
    }
  }
  EXPECT_EQ(read, 0);
}

TEST(AesStringCipher, ShortKeyIsRefusedWithoutShowingIt) {
  const std::string shortKey = "fifteen-bytes!!";
  ASSERT_EQ(shortKey.size(), 15u);
  try {
    AesStringCipher::Encrypt("x", shortKey);
    FAIL();
  } catch (const CipherError& e) {
    EXPECT_EQ(std::string(e.what()).find(shortKey), std::string::npos);
  }
  EXPECT_THROW(AesStringCipher::Decrypt("AAAA", shortKey), CipherError);
}

// Long texts go through the cipher in pieces; every piece size must give
// the same stored form an independent one-shot run reads, and read back.
TEST(AesStringCipher, PiecewiseCipherMatchesAOneShotRun) {
  const std::string key = RandomKeyText();
  std::string plain;
  for (int i = 0; i < 300; ++i) plain += static_cast<char>('a' + i % 26);
  for (size_t piece : {size_t(0), size_t(1), size_t(16), size_t(17), size_t(48), size_t(1000)}) {
    SCOPED_TRACE(piece);
    for (const std::string& text : {std::string(), plain.substr(0, 16), plain.substr(0, 33), plain}) {
      const std::string stored = AesStringCipher::EncryptInPieces(text, key, piece);
      const std::string raw = Base64::Decode(stored);
      ASSERT_EQ(raw.size(), 16 + (text.size() / 16 + 1) * 16) << text.size();
      EXPECT_EQ(OpenSslCbc(false, key.substr(0, 16), raw.substr(0, 16), raw.substr(16)), text);
      EXPECT_EQ(AesStringCipher::DecryptInPieces(AesStringCipher::Encrypt(text, key), key, piece), text);
    }
    EXPECT_THROW(AesStringCipher::DecryptInPieces(AesStringCipher::Encrypt(plain, key), RandomKeyText(), piece),
                 CipherError);
  }
}
