// The key digests: SHA-1 and SHA-256 (cut to 20 bytes) against the FIPS
// 180-4 vectors and against the system's crypto library on random keys, the
// one-shot digests of short keys, and the byte-order helpers.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "addons/dpv/key_digest.h"
#include "addons/dpv/sha1.h"
#include "addons/dpv/sha256.h"
#include "testing/bytes.h"

namespace {

using testkit::HexText;

// Runs the three-step interface with the message in one update. The vectors below check this
// result first, and the test in pieces then uses it as its reference.
std::string Sha1Hex(const std::string& message) {
  std::uint8_t digest[kShaDigestLength];
  ShaContext context;
  shaInit(context);
  shaUpdate(context, message.data(), message.size());
  shaFinish(context, digest);
  return HexText(digest, sizeof digest);
}

std::string Sha256Hex(const std::string& message) {
  std::uint8_t digest[kSha256DigestLength];
  Sha256Context context;
  sha256Init(context);
  sha256Update(context, message.data(), message.size());
  sha256Finish(context, digest);
  return HexText(digest, sizeof digest);
}

// The messages also cover the padding. The 56-byte one leaves no room for the marker byte and the
// 8-byte length in its 64-byte block (56 + 1 + 8 = 65), so a second block is needed. The million
// letters fill exactly 15625 blocks, so the padding gets a block of its own.
TEST(KeyDigestTest, FipsVectors) {
  const std::string million(1000000, 'a');
  const struct {
    std::string message;
    const char* sha1;
    const char* sha256;
  } cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // Names a failing case by its length, since the million-letter message would flood the output.
    SCOPED_TRACE(c.message.size());
    EXPECT_EQ(Sha1Hex(c.message), c.sha1);
    EXPECT_EQ(Sha256Hex(c.message), c.sha256);
    KeyDigestSha1 sha1;
    KeyDigestSha256 sha256;
    EXPECT_EQ(HexText(sha1.Digest(c.message.data(), c.message.size()), 20), c.sha1);
    // The key digest keeps the first 20 of the 32 bytes of SHA-256, which are the first 40 hex
    // digits.
    EXPECT_EQ(HexText(sha256.Digest(c.message.data(), c.message.size()), 20), std::string(c.sha256).substr(0, 40));
  }
}

// A context has to carry a part-filled block from one update to the next, so the way a message is
// cut must not show in the digest.
TEST(KeyDigestTest, PiecesOfAnyLengthGiveTheWholeMessagesDigest) {
  std::string message;
  // Steps of 7 modulo 256 do not repeat within 256 bytes, so the 64-byte blocks differ and a block
  // skipped or hashed twice changes the digest.
  for (int i = 0; i < 300; ++i) message += static_cast<char>(i * 7);
  // The lengths sit around the limits: 55 is the longest tail whose padding still fits its block,
  // 56 the first that does not, 63 to 65 surround a full block, and 129 spans two blocks and a
  // byte in one update.
  for (const std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 129u}) {
    ShaContext sha1;
    Sha256Context sha256;
    shaInit(sha1);
    sha256Init(sha256);
    for (std::size_t at = 0; at < message.size(); at += piece) {
      // The last piece is shorter where the length does not divide 300: with 129 the pieces are
      // 129, 129 and 42.
      const std::size_t length = std::min(piece, message.size() - at);
      shaUpdate(sha1, message.data() + at, length);
      sha256Update(sha256, message.data() + at, length);
    }
    std::uint8_t digest1[20];
    std::uint8_t digest256[32];
    shaFinish(sha1, digest1);
    sha256Finish(sha256, digest256);
    EXPECT_EQ(HexText(digest1, 20), Sha1Hex(message)) << piece;
    EXPECT_EQ(HexText(digest256, 32), Sha256Hex(message)) << piece;
  }
}

TEST(KeyDigestTest, RandomKeysAgreeWithTheSystemCryptoLibrary) {
  // The fixed seed gives the same keys in each run, so a failure can be repeated.
  std::mt19937 random(74);
  for (int round = 0; round < 400; ++round) {
    // Lengths run from 0 to 200, so keys of no bytes, of one block and of several blocks can all
    // come up.
    std::vector<std::uint8_t> key(random() % 201);
    for (std::uint8_t& byte : key) byte = static_cast<std::uint8_t>(random());
    std::uint8_t expected1[SHA_DIGEST_LENGTH];
    std::uint8_t expected256[SHA256_DIGEST_LENGTH];
    SHA1(key.data(), key.size(), expected1);
    SHA256(key.data(), key.size(), expected256);
    KeyDigestSha1 sha1;
    KeyDigestSha256 sha256;
    ASSERT_EQ(std::memcmp(sha1.Digest(key.data(), key.size()), expected1, 20), 0) << key.size();
    // Compares 20 of the library's 32 bytes, as the key digest is cut to that length.
    ASSERT_EQ(std::memcmp(sha256.Digest(key.data(), key.size()), expected256, 20), 0) << key.size();
  }
}

// Objects that have already digested a 20-byte key must answer an 8-byte key just as new objects
// do. Anything kept from the first key, in the context or in the digest bytes, would make the two
// differ.
TEST(KeyDigestTest, TheDigestIsBlankUntilTheFirstKeyAndEachKeyStartsAfresh) {
  KeyDigestSha1 sha1;
  KeyDigestSha256 sha256;
  KeyDigestBytes blanks;
  // Before the first key the digest is 20 spaces, not zeros, so code that looks at the bytes too
  // early sees blanks.
  blanks.fill(' ');
  EXPECT_EQ(sha1.Bytes(), blanks);
  EXPECT_EQ(sha256.Bytes(), blanks);
  const std::uint8_t first[20] = {1, 2, 3};
  const std::uint8_t second[8] = {9, 8, 7, 6, 5, 4, 3, 2};
  sha1.Digest20(first);
  sha256.Digest20(first);
  KeyDigestSha1 fresh1;
  KeyDigestSha256 fresh256;
  fresh1.Digest8(second);
  fresh256.Digest8(second);
  sha1.Digest8(second);
  sha256.Digest8(second);
  EXPECT_EQ(sha1.Bytes(), fresh1.Bytes());
  EXPECT_EQ(sha256.Bytes(), fresh256.Bytes());
  // A null pointer is accepted with length 0 and gives the digest of the empty message, even on an
  // object used before.
  EXPECT_EQ(HexText(sha1.Digest(nullptr, 0), 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(HexText(sha256.Digest(nullptr, 0), 20), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4");
}

// The flag picks SHA-256 when true and SHA-1 when false. Both come back as 20 bytes, so the result
// itself does not tell which algorithm made it.
TEST(KeyDigestTest, DigestKeyChoosesTheAlgorithm) {
  const std::string key = "12345678901";
  std::uint8_t sha1[20];
  std::uint8_t sha256[32];
  SHA1(reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), sha1);
  SHA256(reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), sha256);
  EXPECT_EQ(std::memcmp(DigestKey(key.data(), key.size(), false).data(), sha1, 20), 0);
  EXPECT_EQ(std::memcmp(DigestKey(key.data(), key.size(), true).data(), sha256, 20), 0);
}

// The one-shot functions take up to 55 bytes, the most that fits one 64-byte block beside the
// marker byte and the 8-byte length.
TEST(OneShotDigestTest, ShortKeysUpToFiftyFiveBytes) {
  std::uint8_t key[55];
  // The bytes run from 0xA0 to 0xD6, all with the top bit set, so a byte read as signed and
  // widened into a word would spoil the digest.
  for (int i = 0; i < 55; ++i) key[i] = static_cast<std::uint8_t>(0xA0 + i);
  for (const int length : {0, 1, 9, 11, 54, 55}) {
    std::uint8_t expected1[20];
    std::uint8_t expected256[32];
    SHA1(key, static_cast<std::size_t>(length), expected1);
    SHA256(key, static_cast<std::size_t>(length), expected256);
    std::uint8_t digest1[20];
    std::uint8_t digest256[32];
    ASSERT_TRUE(shaDigest(length, key, digest1));
    ASSERT_TRUE(sha256Digest(length, key, digest256));
    EXPECT_EQ(std::memcmp(digest1, expected1, 20), 0) << length;
    EXPECT_EQ(std::memcmp(digest256, expected256, 32), 0) << length;
  }
}

// A length of 56 or more, or a negative one, returns false and leaves the output as it was, so a
// caller must look at the return value before using the digest. The 0xEE fill makes any write
// visible.
TEST(OneShotDigestTest, LongerKeysAreRefusedAndNothingIsWritten) {
  const std::vector<std::uint8_t> key(100, 'k');
  for (const int length : {56, 100, -1}) {
    std::array<std::uint8_t, 32> digest;
    digest.fill(0xEE);
    EXPECT_FALSE(shaDigest(length, key.data(), digest.data())) << length;
    EXPECT_FALSE(sha256Digest(length, key.data(), digest.data())) << length;
    EXPECT_FALSE(shaDigestKey8(length, key.data(), digest.data())) << length;
    EXPECT_FALSE(sha256DigestKey8(length, key.data(), digest.data())) << length;
    for (const std::uint8_t byte : digest) EXPECT_EQ(byte, 0xEE);
  }
}

TEST(OneShotDigestTest, EightByteKeysHashZerosPastTheKey) {
  // The key sits at the end of its block, so a read past it would be seen.
  const std::vector<std::uint8_t> block = {1, 2, 3, 4, 5, 6, 7, 8};
  // Length 8 is the key alone, 5 hashes just its first five bytes, and 12 and 55 add 4 and 47
  // zeros after it.
  for (const int length : {8, 5, 12, 55}) {
    std::vector<std::uint8_t> message(static_cast<std::size_t>(length), 0);
    std::memcpy(message.data(), block.data(), std::min<std::size_t>(8, message.size()));
    std::uint8_t expected1[20];
    std::uint8_t expected256[32];
    SHA1(message.data(), message.size(), expected1);
    SHA256(message.data(), message.size(), expected256);
    std::uint8_t digest1[20];
    std::uint8_t digest256[32];
    ASSERT_TRUE(shaDigestKey8(length, block.data(), digest1));
    ASSERT_TRUE(sha256DigestKey8(length, block.data(), digest256));
    EXPECT_EQ(std::memcmp(digest1, expected1, 20), 0) << length;
    EXPECT_EQ(std::memcmp(digest256, expected256, 32), 0) << length;
  }
}

// The longer key starts with the shorter one, yet the digests share no pattern. Two unrelated
// 20-byte digests agree by chance in about 20/256 of a byte, so fewer than five equal bytes is a
// wide margin.
TEST(OneShotDigestTest, NineAndElevenCharacterKeysGiveUnrelatedDigests) {
  const std::string zip4 = "123456789";
  const std::string withPoint = zip4 + "01";
  std::uint8_t first[32];
  std::uint8_t second[32];
  ASSERT_TRUE(sha256Digest(9, zip4.data(), first));
  ASSERT_TRUE(sha256Digest(11, withPoint.data(), second));
  int equal = 0;
  for (int i = 0; i < 20; ++i) equal += first[i] == second[i];
  EXPECT_LT(equal, 5);
}

// Covers an odd length, where the middle byte stays in place, an even one, and length 0, which
// changes nothing.
TEST(ByteOrderTest, ReversalOfBytesAndWords) {
  std::uint8_t odd[5] = {1, 2, 3, 4, 5};
  ReverseBytes(odd, 5);
  EXPECT_EQ(std::vector<std::uint8_t>(odd, odd + 5), (std::vector<std::uint8_t>{5, 4, 3, 2, 1}));
  std::uint8_t even[4] = {1, 2, 3, 4};
  ReverseBytes(even, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(even, even + 4), (std::vector<std::uint8_t>{4, 3, 2, 1}));
  ReverseBytes(even, 0);
  EXPECT_EQ(even[0], 4);
  const std::uint8_t digest[4] = {0x12, 0x34, 0x56, 0x78};
  std::uint32_t word = 0;
  // On a little-endian machine the copied bytes read as 0x78563412, and the reversal gives the
  // big-endian value 0x12345678. The expectation holds for that byte order.
  std::memcpy(&word, digest, 4);
  ReverseWordBytes(&word);
  EXPECT_EQ(word, 0x12345678u);
}

}  // namespace
