/*
 * Checks the string cipher's stored form, its key handling and its errors, and the SHA-256 of the
 * crypto backends. Parameterised tests run once for each backend, and a separate test has the two
 * backends read each other's output. OpenSSL called directly serves as the reference, so a mistake
 * made alike in encrypting and decrypting would still be noticed.
 */
#include "engine/platform/AesStringCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <string_view>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/CipherBackend.h"

namespace {
// Turns 12 random bytes into 24 hex digits, high half first, so 0xA7 becomes "a7". The text is
// longer than the 16 bytes AES-128 takes, which lets the tests see how the rest of a key is
// treated.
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
  // Padding can add up to one whole block, so the buffer needs 16 bytes more than the input. It is
  // cut to the real length at the end.
  std::string out(in.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                   reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  // Writes the last block behind the n1 bytes already produced. When decrypting, this is also
  // where bad padding is found.
  const int ok = EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
  EVP_CIPHER_CTX_free(ctx);
  // Returned as text instead of raised, so the caller's comparison with the expected plain text
  // fails and shows it.
  if (ok != 1) return "<fail>";
  out.resize(n1 + n2);
  return out;
}

// Copies the list of pointers; the backends themselves are not owned here.
std::vector<const CipherBackend*> Backends() {
  size_t n = 0;
  const CipherBackend* const* all = CipherBackend::All(n);
  return {all, all + n};
}
}  // namespace

// Every test runs over every crypto library built in: the desktop build's
// and the browser build's must read and write one stored form.
class AesStringCipherTest : public ::testing::TestWithParam<const CipherBackend*> {
 protected:
  // Binds the call to the backend of the running test, as Dec does for reading.
  std::string Enc(std::string_view plain, std::string_view key) {
    return AesStringCipher::Encrypt(plain, key, *GetParam());
  }
  std::string Dec(std::string_view text, std::string_view key) {
    return AesStringCipher::Decrypt(text, key, *GetParam());
  }
};

TEST_P(AesStringCipherTest, StoredFormIsBase64OfIvThenCbcPkcs7) {
  const std::string key = RandomKeyText();
  for (const std::string& plain : {std::string(), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
                                  std::string("<GameData>\xe3\x81\x82</GameData>")}) {
    const std::string stored = Enc(plain, key);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
    const std::string raw = Base64::Decode(stored);
    // The IV takes 16 bytes, and padding adds at least one byte, so a full block grows by another.
    // Lengths 0 and 15 give 32 bytes, and 16 gives 48.
    ASSERT_EQ(raw.size(), 16 + (plain.size() / 16 + 1) * 16) << plain;
    EXPECT_EQ(OpenSslCbc(false, key.substr(0, 16), raw.substr(0, 16), raw.substr(16)), plain);
  }
}

// The reverse direction: the text is built by OpenSSL with a fixed IV, and the cipher has to take
// that IV from the first 16 bytes.
TEST_P(AesStringCipherTest, ReadsTextMadeByAnotherImplementation) {
  const std::string key = RandomKeyText();
  const std::string iv(16, '\x07');
  const std::string plain = "stage 12, skin 3";
  const std::string stored = Base64::Encode(iv + OpenSslCbc(true, key.substr(0, 16), iv, plain));
  EXPECT_EQ(Dec(stored, key), plain);
}

TEST_P(AesStringCipherTest, OnlyTheFirst16KeyBytesCount) {
  const std::string key = RandomKeyText();
  const std::string stored = Enc("same", key);
  // The tail of the key differs from the one used to encrypt, yet the text must still be read.
  EXPECT_EQ(Dec(stored, key.substr(0, 16) + "anything else"), "same");
}

TEST_P(AesStringCipherTest, EveryCallDrawsAFreshIv) {
  const std::string key = RandomKeyText();
  const std::string a = Enc("same text", key);
  const std::string b = Enc("same text", key);
  // Compares only the IVs, since equal texts under one key would otherwise give equal output.
  EXPECT_NE(Base64::Decode(a).substr(0, 16), Base64::Decode(b).substr(0, 16));
  EXPECT_EQ(Dec(a, key), Dec(b, key));
}

TEST_P(AesStringCipherTest, BadInputRaisesCipherError) {
  const std::string key = RandomKeyText();
  const std::string good = Enc("hello there, long enough", key);
  const std::string raw = Base64::Decode(good);
  std::string flippedLast = raw;
  flippedLast.back() ^= 0x55;
  // The raw form is 48 bytes: the IV and two blocks. Cutting 3 leaves 45, which is not a multiple
  // of 16.
  const std::string cases[] = {
      "not base64 at all!",
      Base64::Encode(raw.substr(0, 16)),                  // IV only
      Base64::Encode(raw.substr(0, raw.size() - 3)),      // not whole blocks
      Base64::Encode(flippedLast),                        // padding destroyed
  };
  for (const auto& c : cases) EXPECT_THROW(Dec(c, key), CipherError) << c;
  std::string other = RandomKeyText();
  // A wrong key fails the padding or the UTF-8 check; across tries it never reads.
  int read = 0;
  for (int i = 0; i < 20; ++i) {
    try {
      Dec(Enc("record text", key), other);
      // Reached only when Dec returns without raising, so read counts the wrong-key texts that
      // were accepted.
      ++read;
    } catch (const CipherError&) {
    }
  }
  EXPECT_EQ(read, 0);
}

// One byte short of the 16 the cipher needs. The key must not appear in the error text, because
// such messages can end up in logs.
TEST_P(AesStringCipherTest, ShortKeyIsRefusedWithoutShowingIt) {
  const std::string shortKey = "fifteen-bytes!!";
  ASSERT_EQ(shortKey.size(), 15u);
  try {
    Enc("x", shortKey);
    // Reached only if the short key was accepted.
    FAIL();
  } catch (const CipherError& e) {
    EXPECT_EQ(std::string(e.what()).find(shortKey), std::string::npos);
  }
  EXPECT_THROW(Dec("AAAA", shortKey), CipherError);
}

// Test names must be unique and contain only letters, digits and underscores, so the lambda
// returns one of two fixed words.
INSTANTIATE_TEST_SUITE_P(Backends, AesStringCipherTest, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return std::string(info.param->Name()) == "OpenSSL" ? "OpenSSL" : "TomCrypt"; });

TEST(CipherBackends, BothLibrariesAreBuiltInAndReadEachOther) {
  const auto all = Backends();
  // Stops the test here if a backend is missing, since the lines below index both.
  ASSERT_EQ(all.size(), 2u);
  const std::string key = "0123456789abcdef-and-more";
  const std::string plain = "<GameData><stage>12</stage></GameData>";
  EXPECT_EQ(AesStringCipher::Decrypt(AesStringCipher::Encrypt(plain, key, *all[0]), key, *all[1]), plain);
  EXPECT_EQ(AesStringCipher::Decrypt(AesStringCipher::Encrypt(plain, key, *all[1]), key, *all[0]), plain);
}

// Long texts go through the cipher in pieces; every piece size must give
// the same stored form an independent one-shot run reads, and read back.
TEST_P(AesStringCipherTest, PiecewiseCipherMatchesAOneShotRun) {
  const CipherBackend& backend = *GetParam();
  const std::string key = RandomKeyText();
  std::string plain;
  for (int i = 0; i < 300; ++i) plain += static_cast<char>('a' + i % 26);
  // The sizes cover zero, less than a block, exactly one, one byte over, several whole blocks, and
  // more than the longest text.
  for (size_t piece : {size_t(0), size_t(1), size_t(16), size_t(17), size_t(48), size_t(1000)}) {
    SCOPED_TRACE(piece);
    // Lengths 0, 16, 33 and 300 end both on and off a block boundary.
    for (const std::string& text : {std::string(), plain.substr(0, 16), plain.substr(0, 33), plain}) {
      const std::string stored = AesStringCipher::EncryptInPieces(text, key, piece, backend);
      const std::string raw = Base64::Decode(stored);
      ASSERT_EQ(raw.size(), 16 + (text.size() / 16 + 1) * 16) << text.size();
      EXPECT_EQ(OpenSslCbc(false, key.substr(0, 16), raw.substr(0, 16), raw.substr(16)), text);
      // Here the text is written by the plain call and read in pieces, so each side is checked
      // against a different partner.
      EXPECT_EQ(AesStringCipher::DecryptInPieces(Enc(text, key), key, piece, backend), text);
    }
    EXPECT_THROW(AesStringCipher::DecryptInPieces(Enc(plain, key), RandomKeyText(), piece, backend), CipherError);
  }
}

// The published SHA-256 answers, including an empty input and one longer
// than a block.
TEST_P(AesStringCipherTest, Sha256GivesThePublishedDigests) {
  // SHA-256 works on 64-byte blocks and appends at least 9 bytes. The 56-byte input therefore
  // spills into a second block, and the 1000-byte one fills 16.
  const struct {
    std::string in;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) {
    unsigned char d[CipherBackend::DigestSize];
    GetParam()->Sha256(reinterpret_cast<const unsigned char*>(c.in.data()), c.in.size(), d);
    std::string hex;
    for (unsigned char b : d) {
      static const char digits[] = "0123456789abcdef";
      // High half first and in lower case, to match the expected strings.
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    EXPECT_EQ(hex, c.hex) << c.in.size() << " bytes";
  }
}
