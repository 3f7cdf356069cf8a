#include "lacslink/Sha256Key.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using LACSLink::CSha256Key;
using LACSLink::Sha256OfShortText;

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

std::string DigestOf(const std::string& text) {
  std::uint8_t digest[32];
  EXPECT_EQ(Sha256OfShortText(text.size(), text.data(), digest), 0);
  return Hex(digest, 32);
}

TEST(Sha256Test, MatchesTheStandardVectorsUpToTheOneBlockLimit) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      // FIPS 180-4 example "abc" and the empty message.
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      // 55 bytes: the padding marker and the length just fit the block.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
  };
  for (const Case& c : cases) EXPECT_EQ(DigestOf(c.text), c.digest) << c.text.size();
}

TEST(Sha256Test, EightBigEndianKeyBytesHashAsGiven) {
  // The form in which DPV keys are hashed: eight bytes, zero bytes included.
  const std::uint8_t key[8] = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  std::uint8_t digest[32];
  ASSERT_EQ(Sha256OfShortText(8, key, digest), 0);
  EXPECT_EQ(Hex(digest, 32), "cbbc48750debb8535093b3deaf88ac7f4cff87425576a58de2bac754acdb4616");
}

TEST(Sha256Test, MoreThanFiftyFiveBytesAreRefusedWithoutWriting) {
  // The two-block FIPS 180-4 message of 56 bytes does not fit one block.
  const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  ASSERT_EQ(text.size(), 56u);
  std::uint8_t digest[32];
  for (auto& b : digest) b = 0xAA;
  EXPECT_EQ(Sha256OfShortText(text.size(), text.data(), digest), -1);
  for (auto b : digest) EXPECT_EQ(b, 0xAA);
}

TEST(Sha256KeyTest, ClearedKeyIsBlankAndInvalid) {
  CSha256Key key;
  EXPECT_FALSE(key.IsValid());
  for (auto b : key.GetDigest()) EXPECT_EQ(b, 0x20);
}

TEST(Sha256KeyTest, FiftyFiveBytesAreHashedAndFiftySixLeaveTheKeyAsItWas) {
  CSha256Key key;
  EXPECT_FALSE(key.SetFromString(std::string(55, 'a')).IsError());
  EXPECT_TRUE(key.IsValid());
  EXPECT_EQ(Hex(key.GetDigest().data(), 32), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");

  const CSha256Key before = key;
  const auto error = key.SetFromString(std::string(56, 'a'));
  EXPECT_EQ(error.type, 2);
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x80004005u));
  EXPECT_TRUE(error.message.empty());
  EXPECT_EQ(key, before);

  CSha256Key cleared;
  const std::string longText(56, 'b');
  EXPECT_TRUE(cleared.SetFromBytes(longText.data(), longText.size()).IsError());
  EXPECT_EQ(cleared, CSha256Key());
}

TEST(Sha256KeyTest, TheEmptyTextMakesAValidKey) {
  CSha256Key key;
  EXPECT_FALSE(key.SetFromString("").IsError());
  EXPECT_TRUE(key.IsValid());
  EXPECT_EQ(Hex(key.GetDigest().data(), 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(SwapBytesTest, ReadBigEndianFieldsLoadedInMemoryOrder) {
  // The bytes 01 02 03 04 05 06 07 08 loaded as two little-endian words.
  EXPECT_EQ(LACSLink::SwapBytes64FromPair(0x04030201u, 0x08070605u), 0x0102030405060708ull);
  EXPECT_EQ(LACSLink::SwapBytes32(0x04030201u), 0x01020304u);
  EXPECT_EQ(LACSLink::SwapBytes16(0x0201u), 0x0102u);
}

}  // namespace
